#pragma once
// The screens the shell presents but does not draw: the movement editor, the statement import, the
// profile editor for a new profile, the settings window and the tray's quick-add panel. Each is made
// here by one function, so the screen that replaces a placeholder changes one line.

class QDialog;
class QWidget;

namespace orvanta {
class LedgerViewModel;
class ProfilesController;
} // namespace orvanta

namespace orvanta::ui {

// The editor sheet for the model's draft; the shell opens it window-modal and clears the draft when it
// closes.
QDialog* makeEditorSheet(LedgerViewModel& model, QWidget* parent);

// The import sheet for the model's import session; closing clears the session.
QDialog* makeImportSheet(LedgerViewModel& model, QWidget* parent);

// The profile editor for a new profile; closing clears the controller's isAddingProfile.
QDialog* makeAddProfileSheet(ProfilesController& profiles, QWidget* parent);

// The settings window, a window of its own; it reads the stored "settingsTab" when shown.
QWidget* makeSettingsWindow(ProfilesController& profiles, QWidget* parent);

// The content of the tray's panel (a popup around it is the shell's).
QWidget* makeTrayPanel(ProfilesController& profiles, QWidget* parent);

} // namespace orvanta::ui
