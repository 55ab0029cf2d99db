#include "app/ui/shell/main_window.h"

#include "app/model/profiles_controller.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/model_presentations.h"
#include "app/ui/shell/page_table.h"
#include "app/ui/shell/screen_seams.h"
#include "app/ui/shell/shell_commands.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/sidebar_view.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMenuBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace orvanta::ui {

MainWindow::MainWindow(ProfilesController& profiles, ShellCommands& commands, FilePanels& panels, QWidget* parent)
    : QMainWindow(parent)
    , profiles_(profiles)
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
    resize(defaultSize);

    commands.fillMenuBar(*menuBar());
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
    setWindowTitle(detailTitle(profiles_.model()));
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
    addProfile_->open();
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

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (quitting_) {
        event->accept();
        return;
    }
    event->ignore();
    Q_EMIT closeRequested();
}

} // namespace orvanta::ui
