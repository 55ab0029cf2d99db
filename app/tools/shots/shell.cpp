// Shots of the main window: the sample book in the window at its default size, on a 1024×640 screen and
// at its smallest with long names, another page, a managed household's book (its name as written), the
// menus and the profile switcher's menu, the movement editor as the window presents it, the error alert
// and the tray's quick-add panel.

#include "app/ui/shell/shell.h"

#include "app/model/application_session.h"
#include "app/model/profiles_controller.h"
#include "app/model/settings_store.h"
#include "app/tools/shot_registry.h"
#include "core/accounts.h"
#include "app/ui/shell/file_panels.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/screen_seams.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/shell_tray.h"

#include <QDialog>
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

// What the window shows: its page, whose book (the own one, a household, or one with long names
// everywhere) and the size it is drawn at.
struct Scene {
    SidebarItem page = SidebarItem(SidebarItem::Page::transactions);
    enum class Owner { own, household, longNames } owner = Owner::own;
    QSize size = ui::MainWindow::defaultSize;
};

// The whole main window on a book of its own (the sample book), held inside a plain widget.
class WindowHost : public QWidget {
public:
    WindowHost(SettingsStore& settings, const Scene& scene)
    {
        const Calendar calendar = Calendar::named("Europe/Rome").value_or(Calendar());
        const Instant now = calendar.date(2026, 3, 15, 10, 30);
        ManagedProfile household;
        household.id = Uuid::random();
        household.kind = ManagedProfile::Kind::household;
        household.lastName = scene.owner == Scene::Owner::longNames
            ? "Rossi-Bianchi De Santis Marchetti Ferraris di Montebello"
            : "Rossi <b>& figli</b>";
        household.createdAt = now;
        ProfileStore(folder_.path().toStdString()).saveProfiles(ProfileList({household}));

        ProfilesController::Environment environment;
        environment.dataRoot = folder_.path().toStdString();
        environment.defaults = &settings;
        environment.calendar = calendar;
        environment.now = [now] { return now; };
        profiles_ = ProfilesController::makeLive(std::move(environment));
        if (scene.owner != Scene::Owner::own)
            profiles_->switchToProfile(household.id);
        session_ = std::make_unique<ApplicationSession>(*profiles_);
        session_->setQuitAction([] {});
        shell_ = std::make_unique<ui::Shell>(*profiles_, *session_, panels_);
        LedgerViewModel& model = profiles_->model();
        model.startDemo();
        if (scene.owner == Scene::Owner::longNames)
            addLongNames(model);
        model.setSidebarSelection(scene.page);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        ui::MainWindow& window = shell_->window();
        window.setParent(this);
        layout->addWidget(&window);
        setFixedSize(scene.size);
    }

    ui::MainWindow& window() const { return shell_->window(); }
    ProfilesController& profiles() const { return *profiles_; }

private:
    // A long account, shown alone, and a long saved search: what must be cut short without losing
    // a control.
    static void addLongNames(LedgerViewModel& model)
    {
        std::string account;
        model.attemptChange([&account](Ledger& book) {
            account = addAccount(book, "Deposito vincolato Banca Credito Coop.",
                "building.columns.fill", Decimal(0))
                          .id;
            SavedSearch search;
            search.id = Uuid::random();
            search.name = "Spese di casa, bollette di luce, gas e acqua e la rata del mutuo";
            book.savedSearches.push_back(search);
        });
        model.setSelectedAccountID(account);
    }

    QTemporaryDir folder_;
    NoPanels panels_;
    std::unique_ptr<ProfilesController> profiles_;
    std::unique_ptr<ApplicationSession> session_;
    std::unique_ptr<ui::Shell> shell_;
};

QWidget* window(ShotContext& context, const Scene& scene)
{
    return new WindowHost(context.settings, scene);
}

// The window where it opens on a 1024×640 screen under a desktop's title bar.
QSize smallScreenSize()
{
    return ui::MainWindow::openingGeometry(QRect(0, 0, 1024, 640), QMargins(0, 32, 0, 0)).size();
}

// A menu as it opens: a menu of its own holding the menu's entries (the window stays alive, unseen, as
// long as the menu).
QWidget* shownMenu(WindowHost* host, const QMenu* source)
{
    auto* shown = new QMenu;
    if (source)
        shown->addActions(source->actions());
    QObject::connect(shown, &QObject::destroyed, [host] { delete host; });
    return shown;
}

QWidget* menu(ShotContext& context, int index)
{
    auto* host = new WindowHost(context.settings, {});
    const QList<QAction*> menus = host->window().menuBar()->actions();
    return shownMenu(host, index < menus.size() ? menus[index]->menu() : nullptr);
}

QWidget* profileMenu(ShotContext& context)
{
    auto* host = new WindowHost(context.settings, {.owner = Scene::Owner::longNames});
    ui::ProfileSwitcher* switcher = host->window().toolbar()->profileSwitcher();
    switcher->rebuildMenu();
    return shownMenu(host, switcher->profilesMenu());
}

// The movement editor as the window presents it, on a new expense of the sample book.
QWidget* editorSheet(ShotContext& context)
{
    context.model.newTransaction(TransactionEditorMode::expense);
    QDialog* sheet = ui::makeEditorSheet(context.model, nullptr);
    // Once the sheet is gone: cleared while it is being destroyed, the draft would reach the half-destroyed editor.
    QObject::connect(sheet, &QObject::destroyed, &context.model,
        [&model = context.model] { model.setDraft(std::nullopt); }, Qt::QueuedConnection);
    return sheet;
}

// The tray's panel as the tray opens it, on the sample book of a window of its own.
QWidget* trayPanel(ShotContext& context)
{
    auto* host = new WindowHost(context.settings, {});
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ui::makeTrayPanel(host->profiles(), [] {}, frame));
    QObject::connect(frame, &QObject::destroyed, [host] { delete host; });
    return frame;
}

const int windowWidth = ui::MainWindow::defaultSize.width();
using Page = SidebarItem::Page;

const tools::ShotArea shell(QStringLiteral("shell"),
    {
        {QStringLiteral("window"), windowWidth, [](ShotContext& c) { return window(c, {}); }, false},
        {QStringLiteral("window_accounts"), windowWidth,
            [](ShotContext& c) { return window(c, {.page = SidebarItem(Page::accounts)}); }, false},
        {QStringLiteral("window_household"), windowWidth,
            [](ShotContext& c) {
                return window(c, {.page = SidebarItem(Page::charts), .owner = Scene::Owner::household});
            },
            false},
        {QStringLiteral("window_1024x640"), smallScreenSize().width(),
            [](ShotContext& c) { return window(c, {.size = smallScreenSize()}); }, false},
        {QStringLiteral("window_smallest_long_names"), ui::MainWindow::minimumContentSize.width(),
            [](ShotContext& c) {
                return window(c, {.owner = Scene::Owner::longNames, .size = ui::MainWindow::minimumContentSize});
            },
            false},
        {QStringLiteral("window_smallest_search"), ui::MainWindow::minimumContentSize.width(),
            [](ShotContext& c) {
                return window(c,
                    {.page = SidebarItem(Page::search), .owner = Scene::Owner::longNames,
                        .size = ui::MainWindow::minimumContentSize});
            },
            false},
        {QStringLiteral("menu_file"), 0, [](ShotContext& c) { return menu(c, 0); }, false},
        {QStringLiteral("menu_edit"), 0, [](ShotContext& c) { return menu(c, 1); }, false},
        {QStringLiteral("menu_help"), 0, [](ShotContext& c) { return menu(c, 2); }, false},
        {QStringLiteral("menu_profiles"), 0, profileMenu, false},
        {QStringLiteral("editor_sheet"), 0, editorSheet, false},
        {QStringLiteral("alert"), 420,
            [](ShotContext&) {
                // As the window shows the model's message: plain text, whatever it holds.
                auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvanta"),
                    QStringLiteral("Non riesco a salvare «uscita <b>marzo</b>.csv»: Permesso negato"), QMessageBox::Ok);
                alert->setTextFormat(Qt::PlainText);
                return alert;
            },
            false},
        {QStringLiteral("tray_panel"), ui::ShellTray::panelWidth, trayPanel, false},
    });

} // namespace
