#pragma once
// The shell's start, after the language and the application object: the instance lock before any
// book is read, the notifications, the theme, the open book, the windows; then the event loop.

class QApplication;

namespace orvanta {
class SettingsStore;
}

namespace orvanta::ui {

// The process's exit code.
int runShell(QApplication& application, SettingsStore& settings);

} // namespace orvanta::ui
