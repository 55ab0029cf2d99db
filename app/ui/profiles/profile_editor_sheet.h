#pragma once
// The sheet that adds a managed profile (a person or a household) or changes the name or kind of one:
// kind, first name (a person's only; text typed there stays while a household is chosen), last or
// family name, and the message of the last refused save. Names go to the profiles controller as
// typed; it trims, checks and stores them. Return confirms, Escape cancels.

#include "core/profile_store.h"

#include <QDialog>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace orvanta {
class ProfilesController;
}

namespace orvanta::ui {

class GroupedForm;
class GroupedFormRow;
class GroupedFormSection;
class PlainLabel;

class ProfileEditorSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;

    // `editing` none: a new profile.
    ProfileEditorSheet(ProfilesController& profiles, std::optional<ManagedProfile> editing, QWidget* parent = nullptr);

    ManagedProfile::Kind kind() const { return kind_; }
    void setKind(ManagedProfile::Kind kind);
    QLineEdit* firstNameField() const { return firstName_; }
    QLineEdit* lastNameField() const { return lastName_; }
    QAbstractButton* kindButton(ManagedProfile::Kind kind) const;
    QPushButton* confirmButton() const { return confirm_; }
    // The shown message, empty when none.
    QString errorText() const;

    // Adds or changes the profile; the sheet closes on success and shows the message otherwise.
    void save();

private:
    void updateForKind();
    void fitHeight();

    ProfilesController& profiles_;
    std::optional<ManagedProfile> editing_;
    ManagedProfile::Kind kind_ = ManagedProfile::Kind::person;
    QButtonGroup* kinds_;
    QLineEdit* firstName_;
    QLineEdit* lastName_;
    GroupedForm* form_ = nullptr;
    GroupedFormSection* section_ = nullptr;
    GroupedFormRow* firstNameRow_ = nullptr;
    QWidget* lastNameLabel_ = nullptr;
    PlainLabel* error_;
    QWidget* errorSection_ = nullptr;
    QPushButton* confirm_ = nullptr;
};

} // namespace orvanta::ui
