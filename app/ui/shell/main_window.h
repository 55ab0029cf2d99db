#pragma once
// The main window: the sidebar of pages and the detail column side by side in a splitter, the toolbar
// above the pages, the menus, and every presentation of the open book. It follows the profiles
// controller: when another book opens, the old book's dialogs close and every part rebinds before the
// old model is freed.
//
// It opens where it was left (size, position, maximised), brought back onto a screen that is there;
// the first time, at its default size or the screen's available area, whichever is smaller.

#include <QDialog>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QTimer>

class QSplitter;

namespace orvanta {
class ProfilesController;
}

namespace orvanta::ui {

class DetailColumn;
class FilePanels;
class ModelPresentations;
class ShellCommands;
class ShellToolbar;
class SidebarView;
class TransactionsPage;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize {1180, 760};
    static constexpr QSize minimumContentSize {820, 560};
    // The setting that remembers the window's place (QWidget::saveGeometry).
    static inline const QString geometryKey = QStringLiteral("mainWindowGeometry");

    // Where the window opens with nothing remembered, on a screen of that available area: the default
    // size or what the area leaves once the desktop's `frame` is around it, whichever is smaller (never
    // under the minimum), centred.
    static QRect openingGeometry(const QRect& available, const QMargins& frame);

    MainWindow(ProfilesController& profiles, ShellCommands& commands, FilePanels& panels, QWidget* parent = nullptr);
    ~MainWindow() override;

    SidebarView* sidebar() const { return sidebar_; }
    DetailColumn* detail() const { return detail_; }
    ShellToolbar* toolbar() const { return toolbar_; }
    QSplitter* splitter() const { return splitter_; }
    ModelPresentations* presentations() const { return presentations_; }
    QDialog* addProfileSheet() const { return addProfile_; }

    // Shows the window (also when hidden or minimised) and brings it to the front.
    void bringForward();
    // The application is on its way out: a close is then accepted (quitting closes every window, and
    // a window that refused would keep the application running).
    void acceptCloseForQuit() { quitting_ = true; }

Q_SIGNALS:
    // The user closed the window; the shell decides whether it hides or the application quits.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebind();
    void updateTitle();
    void showAddProfile();
    void restorePlacement();
    void rememberPlacement();
    // The movements page while its list has this window's focus.
    TransactionsPage* focusedMovements() const;
    void updateDeleteCommand();
    // A page chosen in the sidebar, the menu or by its shortcut takes the keyboard where it asks for it.
    void focusChosenPage();
    // The page that had the keyboard switched the page: the page shown now takes it as a chosen one does,
    // else keeps it where it is, else on its first control.
    void focusSwitchedPage();

    ProfilesController& profiles_;
    ShellCommands& commands_;
    FilePanels& panels_;
    QSplitter* splitter_;
    SidebarView* sidebar_;
    DetailColumn* detail_;
    ShellToolbar* toolbar_;
    ModelPresentations* presentations_ = nullptr;
    QPointer<QDialog> addProfile_;
    bool quitting_ = false;
    bool shown_ = false;
    // Moving or resizing by hand sends many events: the place is written once they stop.
    QTimer rememberPlacement_;
    QMetaObject::Connection selectionWatch_;
};

} // namespace orvanta::ui
