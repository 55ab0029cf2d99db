/*
 * Builds the shell's sheets, settings window and tray content and hands them back as plain QDialog
 * or QWidget pointers, so the callers depend on no concrete screen class. The widgets are
 * constructed through buildOutOfReach and returned without being shown, which is left to the
 * caller.
 */
#include "app/ui/shell/screen_seams.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/profiles_controller.h"
#include "app/ui/editor/transaction_editor.h"
#include "app/ui/import/import_view.h"
#include "app/ui/import/statement_read_progress.h"
#include "app/ui/profiles/profile_editor_sheet.h"
#include "app/ui/quick_add/quick_add_view.h"
#include "app/ui/settings/settings_window.h"
#include "app/ui/widgets/page_visibility.h"

#include <utility>

namespace orvanta::ui {

namespace {

// Sheets and windows are made hidden, with no native window yet: out of every reader's reach.
template <typename Window, typename... Arguments> Window* makeOutOfReach(Arguments&&... arguments)
{
    // Filled in by the callback and returned right after it, so buildOutOfReach has to run the
    // callback before it returns.
    Window* made = nullptr;
    buildOutOfReach([&] { made = new Window(std::forward<Arguments>(arguments)...); });
    return made;
}

} // namespace

QDialog* makeEditorSheet(LedgerViewModel& model, QWidget* parent)
{
    // The draft is dereferenced unchecked: the model must hold one before this is called.
    return makeOutOfReach<TransactionEditor>(model, *model.draft(), parent);
}

QDialog* makeImportSheet(LedgerViewModel& model, QWidget* parent)
{
    return makeOutOfReach<ImportView>(model, parent);
}

void watchStatementReads(LedgerViewModel& model, QWidget* window, QObject* owner)
{
    new StatementReadProgress(model, window, owner);
}

QDialog* makeAddProfileSheet(ProfilesController& profiles, QWidget* parent)
{
    return makeOutOfReach<ProfileEditorSheet>(profiles, std::nullopt, parent);
}

QWidget* makeSettingsWindow(ProfilesController& profiles, QWidget* parent)
{
    return makeOutOfReach<SettingsWindow>(profiles, parent);
}

QWidget* makeTrayPanel(ProfilesController& profiles, std::function<void()> openMainWindow, QWidget* parent)
{
    auto* view = makeOutOfReach<QuickAddView>(profiles.model(), std::move(openMainWindow), parent);
    // The panel stays when the open book changes, so it is handed the new model. With the view as
    // context object, Qt drops the connection when the view is destroyed.
    QObject::connect(
        &profiles, &ProfilesController::modelChanged, view, [view, &profiles] { view->setModel(profiles.model()); });
    return view;
}

} // namespace orvanta::ui
