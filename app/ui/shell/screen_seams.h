#pragma once
// The screens the shell presents but does not draw: the movement editor, the statement import, the
// profile editor for a new profile, the settings window and the tray's quick-add panel. Each is made
// here by one function, so another screen in one of those places changes one line.

#include <functional>

class QDialog;
class QObject;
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
// Watches the model's statement reads for the window (a progress dialog on long reads); owned by `owner`.
void watchStatementReads(LedgerViewModel& model, QWidget* window, QObject* owner);

// The profile editor for a new profile; closing clears the controller's isAddingProfile.
QDialog* makeAddProfileSheet(ProfilesController& profiles, QWidget* parent);

// The settings window, a window of its own; it reads the stored "settingsTab" when shown.
QWidget* makeSettingsWindow(ProfilesController& profiles, QWidget* parent);

// The content of the tray's panel (a popup around it is the shell's). `openMainWindow` shows the
// shell's main window when the panel finds none to bring forward.
QWidget* makeTrayPanel(ProfilesController& profiles, std::function<void()> openMainWindow, QWidget* parent);

} // namespace orvanta::ui
