#pragma once
// The "Gestioni" tab: the user's own finances and every managed profile, the open one marked, with
// "Apri", "Modifica" (the profile editor) and "Elimina" (to the Trash after a confirmation), the
// button that asks the main window for the editor of a new profile, and the failure of the last move
// to the Trash in a section below the list. Every change goes through the profiles controller.

#include "app/ui/profiles/profile_editor_sheet.h"
#include "core/profile_store.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>
class QPushButton;
class QVBoxLayout;

namespace orvanta {
class ProfilesController;
}

namespace orvanta::ui {

class GroupedForm;
class ProfileRowView;
class RowList;
class SymbolLabel;

class ProfilesSettings : public QWidget {
    Q_OBJECT
public:
    explicit ProfilesSettings(ProfilesController& profiles, QWidget* parent = nullptr);

    // The rows in the order shown: own finances first.
    const std::vector<ProfileRowView*>& rows() const { return rows_; }
    ProfileRowView* row(const QString& name) const;
    QPushButton* addButton() const { return add_; }
    ProfileEditorSheet* editor() const { return editor_; }
    QMessageBox* confirmation() const { return confirmation_; }
    // The failure text, empty when none.
    QString message() const;

    void edit(const ManagedProfile& profile);
    void askToRemove(const ManagedProfile& profile);

private:
    void rebuild();
    void rebuildForm();

    ProfilesController& profiles_;
    QVBoxLayout* layout_;
    GroupedForm* form_ = nullptr;
    std::vector<ProfileRowView*> rows_;
    RowList* list_ = nullptr;
    QPushButton* add_ = nullptr;
    SymbolLabel* message_ = nullptr;
    std::optional<QString> messageText_;
    QPointer<ProfileEditorSheet> editor_;
    QPointer<QMessageBox> confirmation_;
};

} // namespace orvanta::ui
