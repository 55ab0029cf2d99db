#include "app/ui/shell/screen_seams.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"
#include "app/ui/import/import_view.h"
#include "app/ui/import/statement_read_progress.h"
#include "app/ui/quick_add/quick_add_view.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/editor/transaction_editor.h"
#include "app/ui/profiles/profile_editor_sheet.h"
#include "app/ui/settings/settings_window.h"

namespace orvanta::ui {

QDialog* makeEditorSheet(LedgerViewModel& model, QWidget* parent)
{
    return new TransactionEditor(model, *model.draft(), parent);
}

QDialog* makeImportSheet(LedgerViewModel& model, QWidget* parent)
{
    return new ImportView(model, parent);
}

void watchStatementReads(LedgerViewModel& model, QWidget* window, QObject* owner)
{
    new StatementReadProgress(model, window, owner);
}

QDialog* makeAddProfileSheet(ProfilesController& profiles, QWidget* parent)
{
    return new ProfileEditorSheet(profiles, std::nullopt, parent);
}

QWidget* makeSettingsWindow(ProfilesController& profiles, QWidget* parent)
{
    return new SettingsWindow(profiles, parent);
}

QWidget* makeTrayPanel(ProfilesController& profiles, std::function<void()> openMainWindow, QWidget* parent)
{
    auto* view = new QuickAddView(profiles.model(), std::move(openMainWindow), parent);
    QObject::connect(
        &profiles, &ProfilesController::modelChanged, view, [view, &profiles] { view->setModel(profiles.model()); });
    return view;
}

} // namespace orvanta::ui
