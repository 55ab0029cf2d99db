/*
 * Creates the application's actions, ties them to the open book or to signals, and lays them out
 * in the menu bar. Actions built by make are also listed in all_; those passed to onBook run
 * between mainWindowNeeded and bookCommandDone. Settings, quit and about are passed on as signals
 * for their receiver to carry out. The delete action is made apart and gets no handler here.
 */
#include "app/ui/shell/shell_commands.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"
#include "app/ui/icons/symbol_icons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace orvanta::ui {

ShellCommands::ShellCommands(ProfilesController& profiles, QObject* parent)
    : QObject(parent)
    , profiles_(profiles)
{
    newTransaction_ = make("commandNewTransaction", appText("Nuovo movimento"), QStringLiteral("plus"),
        QKeySequence(Qt::CTRL | Qt::Key_N));
    importStatement_ = make("commandImport", appText("Importa estratto conto CSV…"),
        QStringLiteral("square.and.arrow.down"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    exportMonth_ = make("commandExportMonth", appText("Esporta il mese in CSV…"), QStringLiteral("square.and.arrow.up"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    exportAll_ = make("commandExportAll", appText("Esporta tutto in CSV…"),
        QStringLiteral("square.and.arrow.up.on.square"), QKeySequence());
    search_ = make("commandSearch", appText("Cerca nei movimenti…"), QStringLiteral("magnifyingglass"),
        QKeySequence(Qt::CTRL | Qt::Key_F));
    // The main window's own: Delete acts there only, and only while the list can take it.
    delete_ = new QAction(icons::symbolIcon(QStringLiteral("trash")), appText("Elimina…"), this);
    delete_->setObjectName(QStringLiteral("commandDelete"));
    delete_->setShortcut(QKeySequence::Delete);
    delete_->setShortcutContext(Qt::WindowShortcut);
    delete_->setEnabled(false);
    settings_ = make("commandSettings", appText("Impostazioni…"), QStringLiteral("gearshape"),
        QKeySequence(Qt::CTRL | Qt::Key_Comma));
    quit_ = make("commandQuit", appText("Esci"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // An explicit role tells Qt where the entry belongs on platforms with an application menu,
    // such as macOS; otherwise Qt would guess from the text, which is translated.
    quit_->setMenuRole(QAction::QuitRole);
    about_ = make("commandAbout", appText("Informazioni su Orvanta"), QString(), QKeySequence());
    about_->setMenuRole(QAction::AboutRole);

    // These lambdas capture nothing, which is what lets them convert to the plain function pointer
    // onBook takes. They reach the book through the controller passed in.
    onBook(newTransaction_, [](ProfilesController& p) { p.model().newTransaction(TransactionEditorMode::expense); });
    onBook(importStatement_, [](ProfilesController& p) { p.model().chooseImportFile(); });
    onBook(exportMonth_, [](ProfilesController& p) { p.model().exportCSV(true); });
    onBook(exportAll_, [](ProfilesController& p) { p.model().exportCSV(false); });
    // Connected before searchRequested below: Qt runs the slots of a signal in the order of
    // connection, so the search page is selected by the time its field is asked to take the focus.
    onBook(
        search_, [](ProfilesController& p) { p.model().setSidebarSelection(SidebarItem(SidebarItem::Page::search)); });
    // The user asked for search: the field takes the focus (passing over the page does not move it).
    connect(search_, &QAction::triggered, this, &ShellCommands::searchRequested);
    connect(settings_, &QAction::triggered, this, &ShellCommands::settingsRequested);
    connect(quit_, &QAction::triggered, this, &ShellCommands::quitRequested);
    connect(about_, &QAction::triggered, this, &ShellCommands::aboutRequested);
}

// The action is owned by this object. An empty symbol leaves it without an icon and an empty key
// sequence without a shortcut, as for commandExportAll.
QAction* ShellCommands::make(
    const char* objectName, const QString& text, const QString& symbol, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!symbol.isEmpty())
        action->setIcon(icons::symbolIcon(symbol));
    action->setShortcut(shortcut);
    // Also from the settings window and the tray's panel.
    action->setShortcutContext(Qt::ApplicationShortcut);
    all_.append(action);
    return action;
}

void ShellCommands::onBook(QAction* action, void (*command)(ProfilesController&))
{
    // Emitting reaches directly connected slots before it returns, so the main window has been
    // dealt with when the command runs, and a sheet the command opens exists when bookCommandDone
    // goes out.
    connect(action, &QAction::triggered, this, [this, command] {
        Q_EMIT mainWindowNeeded();
        // The book open now, also right after a switch.
        command(profiles_);
        Q_EMIT bookCommandDone();
    });
}

void ShellCommands::fillMenuBar(QMenuBar& bar) const
{
    // The leading ampersand makes the first letter the menu's mnemonic: "&File" opens with Alt+F.
    QMenu* file = bar.addMenu(QStringLiteral("&") + appText("File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->addAction(newTransaction_);
    file->addSeparator();
    file->addAction(importStatement_);
    file->addAction(exportMonth_);
    file->addAction(exportAll_);
    file->addSeparator();
    file->addAction(settings_);
    file->addSeparator();
    file->addAction(quit_);

    QMenu* edit = bar.addMenu(QStringLiteral("&") + appText("Modifica"));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->addAction(delete_);
    edit->addSeparator();
    edit->addAction(search_);

    QMenu* help = bar.addMenu(QStringLiteral("&") + appText("Aiuto"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(about_);
}

} // namespace orvanta::ui
