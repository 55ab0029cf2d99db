#include "app/ui/shell/main_window.h"

#include "app/model/profiles_controller.h"
#include "app/model/settings_store.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/model_presentations.h"
#include "app/ui/shell/page_table.h"
#include "app/ui/shell/screen_seams.h"
#include "app/ui/shell/shell_commands.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/sidebar_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/page_visibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

// Qt reads "[*]" in a window title as the place of the modified mark and drops it; doubled, it shows
// as written. Titles carry names from the book.
QString literalWindowTitle(QString title)
{
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// What the desktop puts around a window before it says so itself: a title bar, rarely taller.
QMargins estimatedFrame(const QWidget& window)
{
    return {0, std::max(32, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window)), 0, 0};
}

// The place moved, not resized, so that it starts on the area: its right and bottom edges may hang over.
QRect keptOnScreen(QRect placed, const QRect& available, const QMargins& frame)
{
    const QRect room = available.marginsRemoved(frame);
    placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() + 1 - placed.width())));
    placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - placed.height())));
    return placed;
}

} // namespace

QRect MainWindow::openingGeometry(const QRect& available, const QMargins& frame)
{
    const QRect room = available.marginsRemoved(frame);
    QRect placed(QPoint(), defaultSize.boundedTo(room.size()).expandedTo(minimumContentSize));
    placed.moveCenter(room.center());
    // On a screen smaller than the minimum the title bar stays on it: the window hangs from its corner.
    placed.moveTopLeft({std::max(placed.left(), room.left()), std::max(placed.top(), room.top())});
    return placed;
}

MainWindow::MainWindow(ProfilesController& profiles, ShellCommands& commands, FilePanels& panels, QWidget* parent)
    : QMainWindow(parent)
    , profiles_(profiles)
    , commands_(commands)
    , panels_(panels)
    , splitter_(new QSplitter(Qt::Horizontal, this))
    , sidebar_(new SidebarView(splitter_))
    , detail_(new DetailColumn)
    , toolbar_(new ShellToolbar(profiles))
{
    setObjectName(QStringLiteral("mainWindow"));
    splitter_->setObjectName(QStringLiteral("splitter"));
    splitter_->setChildrenCollapsible(false);
    auto* trailing = new QWidget(splitter_);
    trailing->setObjectName(QStringLiteral("detail"));
    auto* column = new QVBoxLayout(trailing);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar_);
    column->addWidget(detail_, 1);
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(trailing);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({SidebarView::preferredWidth, defaultSize.width() - SidebarView::preferredWidth});
    setCentralWidget(splitter_);
    setMinimumSize(minimumContentSize);
    rememberPlacement_.setSingleShot(true);
    rememberPlacement_.setInterval(500);
    connect(&rememberPlacement_, &QTimer::timeout, this, &MainWindow::rememberPlacement);
    restorePlacement();

    commands.fillMenuBar(*menuBar());
    if (auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("editMenu")))
        connect(edit, &QMenu::aboutToShow, this, &MainWindow::updateDeleteCommand);
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::updateDeleteCommand);
    connect(commands.deleteSelection(), &QAction::triggered, this, [this] {
        if (TransactionsPage* page = focusedMovements())
            page->deleteSelection();
    });
    addAction(commands.deleteSelection());
    // Chosen, not passed over by the sidebar's arrows: the page may take the keyboard.
    connect(&commands, &ShellCommands::searchRequested, this, &MainWindow::focusChosenPage);
    connect(sidebar_, &SidebarView::pageChosen, this, &MainWindow::focusChosenPage);
    connect(detail_, &DetailColumn::pageSwitchedWithKeyboard, this, &MainWindow::focusSwitchedPage);
    connect(toolbar_, &ShellToolbar::settingsRequested, commands.settings(), &QAction::trigger);
    connect(toolbar_, &ShellToolbar::manageProfilesRequested, commands.settings(), &QAction::trigger);
    connect(&commands, &ShellCommands::mainWindowNeeded, this, &MainWindow::bringForward);
    connect(&commands, &ShellCommands::bookCommandDone, this, [this] {
        if (presentations_)
            presentations_->bringSheetForward();
    });
    connect(detail_, &DetailColumn::titleChanged, this, &MainWindow::updateTitle);
    connect(&profiles_, &ProfilesController::modelChanged, this, &MainWindow::rebind);
    connect(&profiles_, &ProfilesController::isAddingProfileChanged, this, &MainWindow::showAddProfile);
    rebind();
    showAddProfile();
}

MainWindow::~MainWindow()
{
    disconnect(qApp, nullptr, this, nullptr);
    rememberPlacement();
    delete presentations_;
    presentations_ = nullptr;
}

void MainWindow::rebind()
{
    // The old book's dialogs close first, writing nothing: that model goes once this returns.
    delete presentations_;
    presentations_ = nullptr;
    LedgerViewModel& model = profiles_.model();
    sidebar_->setLedgerModel(&model);
    toolbar_->setModel(&model);
    detail_->setModel(&model);
    presentations_ = new ModelPresentations(model, this, panels_);
    updateTitle();
}

void MainWindow::updateTitle()
{
    setWindowTitle(literalWindowTitle(detailTitle(profiles_.model())));
}

void MainWindow::restorePlacement()
{
    const QByteArray saved = profiles_.defaults().value(geometryKey).toByteArray();
    // Qt brings a place on a screen that is gone, or partly off one, back onto a screen that is there;
    // a window wider or taller than that screen then keeps its title bar and leading edge on it.
    if (!saved.isEmpty() && restoreGeometry(saved)) {
        if (isMaximized() || isFullScreen())
            return;
        const QScreen* screen = QGuiApplication::screenAt(geometry().center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(keptOnScreen(geometry(), screen->availableGeometry(), estimatedFrame(*this)));
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(openingGeometry(screen->availableGeometry(), estimatedFrame(*this)));
    else
        resize(defaultSize);
}

void MainWindow::rememberPlacement()
{
    rememberPlacement_.stop();
    // Only as a window of its own that has been on screen (the screenshot tool holds it inside another).
    if (!isWindow() || !shown_)
        return;
    profiles_.defaults().setValue(geometryKey, saveGeometry());
}

TransactionsPage* MainWindow::focusedMovements() const
{
    auto* page = qobject_cast<TransactionsPage*>(detail_->page());
    return page && page->table() == focusWidget() ? page : nullptr;
}

void MainWindow::updateDeleteCommand()
{
    TransactionsPage* page = focusedMovements();
    disconnect(selectionWatch_);
    if (page)
        selectionWatch_ = connect(page->table()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateDeleteCommand);
    commands_.deleteSelection()->setEnabled(page && page->table()->selectionModel()->hasSelection());
}

void MainWindow::focusChosenPage()
{
    // The plain search page is for typing at once; a saved search opens without moving the focus.
    auto* search = qobject_cast<SearchView*>(detail_->page());
    if (search && search->content() && !search->content()->savedSearchID())
        search->content()->filters()->searchField()->setFocus(Qt::ShortcutFocusReason);
}

void MainWindow::focusSwitchedPage()
{
    QWidget* page = detail_->page();
    if (!page)
        return;
    // Told before the search screen follows the selection: the selection says which screen it becomes.
    auto* search = qobject_cast<SearchView*>(page);
    if (search && search->content() && shownPage(profiles_.model()) == SidebarItem(SidebarItem::Page::search)) {
        search->content()->filters()->searchField()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    QWidget* focus = focusWidget();
    if (focus && focus->isVisible() && page->isAncestorOf(focus))
        return;
    QWidget* first = nextTabStopOnPage(page, nullptr);
    (first ? first : sidebar_)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showAddProfile()
{
    if (!profiles_.isAddingProfile()) {
        if (addProfile_) {
            addProfile_->disconnect(this);
            delete addProfile_;
        }
        return;
    }
    if (addProfile_)
        return;
    addProfile_ = makeAddProfileSheet(profiles_, this);
    addProfile_->setWindowModality(Qt::WindowModal);
    connect(addProfile_, &QDialog::finished, this, [this] {
        if (addProfile_)
            addProfile_->deleteLater();
        addProfile_ = nullptr;
        profiles_.setIsAddingProfile(false);
    });
    QDialog* sheet = addProfile_;
    showWindowQuietly(*sheet, [sheet] { sheet->open(); });
}

void MainWindow::bringForward()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    shown_ = true;
}

void MainWindow::hideEvent(QHideEvent* event)
{
    rememberPlacement();
    QMainWindow::hideEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (shown_)
        rememberPlacement_.start();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (shown_)
        rememberPlacement_.start();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && shown_)
        rememberPlacement_.start();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    rememberPlacement();
    if (quitting_) {
        event->accept();
        return;
    }
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace orvanta::ui
