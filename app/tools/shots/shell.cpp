// Shots of the main window: the sample book in the window, another page, a managed household's book
// (its name as written), the menus, a placeholder sheet, the error alert and the tray's panel.

#include "app/ui/shell/shell.h"

#include "app/model/application_session.h"
#include "app/model/profiles_controller.h"
#include "app/model/settings_store.h"
#include "app/tools/shot_registry.h"
#include "app/ui/shell/file_panels.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/placeholder_dialog.h"
#include "app/ui/shell/placeholder_page.h"

#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

class NoPanels : public ui::FilePanels {
public:
    void chooseStatement(QWidget*, Answer answer) override { answer(std::nullopt); }
    void chooseExportFile(QWidget*, const QString&, Answer answer) override { answer(std::nullopt); }
};

// The whole main window on a book of its own (the sample book), held inside a plain widget.
class WindowHost : public QWidget {
public:
    WindowHost(SettingsStore& settings, SidebarItem page, bool household)
    {
        const Calendar calendar = Calendar::named("Europe/Rome").value_or(Calendar());
        const Instant now = calendar.date(2026, 3, 15, 10, 30);
        ManagedProfile rossi;
        rossi.id = Uuid::random();
        rossi.kind = ManagedProfile::Kind::household;
        rossi.lastName = "Rossi <b>& figli</b>";
        rossi.createdAt = now;
        ProfileStore(folder_.path().toStdString()).saveProfiles(ProfileList({rossi}));

        ProfilesController::Environment environment;
        environment.dataRoot = folder_.path().toStdString();
        environment.defaults = &settings;
        environment.calendar = calendar;
        environment.now = [now] { return now; };
        profiles_ = ProfilesController::makeLive(std::move(environment));
        if (household)
            profiles_->switchToProfile(rossi.id);
        session_ = std::make_unique<ApplicationSession>(*profiles_);
        session_->setQuitAction([] {});
        shell_ = std::make_unique<ui::Shell>(*profiles_, *session_, panels_);
        profiles_->model().startDemo();
        profiles_->model().setSidebarSelection(page);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        ui::MainWindow& window = shell_->window();
        window.setParent(this);
        layout->addWidget(&window);
        setFixedSize(ui::MainWindow::defaultSize);
    }

private:
    QTemporaryDir folder_;
    NoPanels panels_;
    std::unique_ptr<ProfilesController> profiles_;
    std::unique_ptr<ApplicationSession> session_;
    std::unique_ptr<ui::Shell> shell_;
};

QWidget* window(ShotContext& context, SidebarItem::Page page, bool household = false)
{
    return new WindowHost(context.settings, SidebarItem(page), household);
}

const int windowWidth = ui::MainWindow::defaultSize.width();

// One of the window's menus as it opens: a menu of its own holding the window's actions (the window
// stays alive, unseen, as long as the menu).
QWidget* menu(ShotContext& context, int index)
{
    auto* host = new WindowHost(context.settings, SidebarItem(SidebarItem::Page::transactions), false);
    auto* shown = new QMenu;
    const QList<QAction*> menus = host->findChild<ui::MainWindow*>()->menuBar()->actions();
    if (index < menus.size() && menus[index]->menu())
        shown->addActions(menus[index]->menu()->actions());
    QObject::connect(shown, &QObject::destroyed, [host] { delete host; });
    return shown;
}

const tools::ShotArea shell(QStringLiteral("shell"),
    {
        {QStringLiteral("window"), windowWidth,
            [](ShotContext& c) { return window(c, SidebarItem::Page::transactions); }, false},
        {QStringLiteral("window_accounts"), windowWidth,
            [](ShotContext& c) { return window(c, SidebarItem::Page::accounts); }, false},
        {QStringLiteral("window_household"), windowWidth,
            [](ShotContext& c) { return window(c, SidebarItem::Page::charts, true); }, false},
        {QStringLiteral("menu_file"), 400, [](ShotContext& c) { return menu(c, 0); }, false},
        {QStringLiteral("menu_edit"), 400, [](ShotContext& c) { return menu(c, 1); }, false},
        {QStringLiteral("menu_help"), 400, [](ShotContext& c) { return menu(c, 2); }, false},
        {QStringLiteral("placeholder_sheet"), 480,
            [](ShotContext&) {
                return new ui::PlaceholderDialog(QStringLiteral("Nuovo movimento"), QStringLiteral("plus"));
            },
            false},
        {QStringLiteral("alert"), 420,
            [](ShotContext&) {
                // As the window shows the model's message: plain text, whatever it holds.
                auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvanta"),
                    QStringLiteral("Non riesco a salvare «uscita <b>marzo</b>.csv»: Permesso negato"), QMessageBox::Ok);
                alert->setTextFormat(Qt::PlainText);
                return alert;
            },
            false},
        {QStringLiteral("tray_panel"), 300,
            [](ShotContext&) {
                auto* frame = new QFrame;
                frame->setFrameShape(QFrame::StyledPanel);
                auto* layout = new QVBoxLayout(frame);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(
                    new ui::PlaceholderPage(QStringLiteral("Orvanta"), QStringLiteral("eurosign.circle")));
                frame->setMinimumHeight(260);
                return frame;
            },
            false},
    });

} // namespace
