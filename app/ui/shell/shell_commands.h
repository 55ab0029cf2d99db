#pragma once
// The application's commands, one QAction each with its Ctrl shortcut, and the menus that hold them.
// The shortcuts work in every window of the application; each command acts on whichever book is open
// at the moment it is chosen, and brings the main window forward first.

#include <QList>
#include <QObject>

class QAction;
class QMenuBar;

namespace orvanta {
class ProfilesController;
}

namespace orvanta::ui {

class ShellCommands : public QObject {
    Q_OBJECT
public:
    explicit ShellCommands(ProfilesController& profiles, QObject* parent = nullptr);

    QAction* newTransaction() const { return newTransaction_; }
    QAction* importStatement() const { return importStatement_; }
    QAction* exportMonth() const { return exportMonth_; }
    QAction* exportAll() const { return exportAll_; }
    QAction* searchMovements() const { return search_; }
    // "Elimina…" of the Modifica menu: the main window enables it while the movements list has the
    // focus and a selection, and acts on it. It is not one of all(): Delete in another window is not it.
    QAction* deleteSelection() const { return delete_; }
    QAction* settings() const { return settings_; }
    QAction* quit() const { return quit_; }
    QAction* about() const { return about_; }
    // Every command, for windows other than the main one (their shortcuts then work there too).
    const QList<QAction*>& all() const { return all_; }

    // File, Modifica and Aiuto.
    void fillMenuBar(QMenuBar& bar) const;

Q_SIGNALS:
    // Before a command acts on the book: the main window is to be shown.
    void mainWindowNeeded();
    // After it acted: a sheet it found open is to come forward.
    void bookCommandDone();
    // The search command has shown the search page: its field is to take the focus.
    void searchRequested();
    void settingsRequested();
    void quitRequested();
    void aboutRequested();

private:
    QAction* make(const char* objectName, const QString& text, const QString& symbol, const QKeySequence& shortcut);
    void onBook(QAction* action, void (*command)(ProfilesController&));

    ProfilesController& profiles_;
    QList<QAction*> all_;
    QAction* newTransaction_;
    QAction* importStatement_;
    QAction* exportMonth_;
    QAction* exportAll_;
    QAction* search_;
    QAction* delete_;
    QAction* settings_;
    QAction* quit_;
    QAction* about_;
};

} // namespace orvanta::ui
