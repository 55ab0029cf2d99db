/*
 * Shows whose book is open on a button and lists the books to switch to in its menu. Both are
 * derived from the profiles controller and hold no state of their own. Choosing an entry only
 * calls the controller; the button follows when the controller's signals come back. The label is
 * updated directly on those signals, the menu on a later turn of the loop and again each time it
 * is about to show.
 */
#include "app/ui/shell/profile_switcher.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/widgets/plain_text.h"

#include <QActionGroup>
#include <QMenu>

namespace orvanta::ui {

namespace {

// No profile stands for the user's own book, which gets the outlined person; a managed person gets
// the filled one and a household the house.
QString ownerSymbol(const std::optional<ManagedProfile>& profile)
{
    if (!profile)
        return QStringLiteral("person.crop.circle");
    return profile->kind == ManagedProfile::Kind::household ? QStringLiteral("house.fill")
                                                            : QStringLiteral("person.crop.circle.fill");
}

// Menu entries read "&" as a mnemonic; a name shows it literally.
QString literalMenuText(const QString& text)
{
    // "A & B" becomes "A && B", which the menu draws as "A & B"; left single, the character would
    // vanish from the name.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

ProfileSwitcher::ProfileSwitcher(ProfilesController& profiles, QWidget* parent)
    : MenuButton(parent)
    , profiles_(profiles)
    , menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("profileSwitcher"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMenu(menu_);
    menu_->setObjectName(QStringLiteral("profileMenu"));
    setAccessibleDescription(help());
    connect(menu_, &QMenu::aboutToShow, this, &ProfileSwitcher::rebuildMenu);
    connect(&profiles_, &ProfilesController::modelChanged, this, &ProfileSwitcher::updateLabel);
    connect(&profiles_, &ProfilesController::listChanged, this, &ProfileSwitcher::updateLabel);
    // The entries are read without the menu open too (assistive tools). Rebuilt on the next turn: the
    // entry that switched the book is still running.
    for (auto signal : {&ProfilesController::modelChanged, &ProfilesController::listChanged})
        connect(&profiles_, signal, this, &ProfileSwitcher::rebuildMenu, Qt::QueuedConnection);
    // Fills both at once, since no signal need come before the button is first seen or read.
    updateLabel();
    rebuildMenu();
}

QString ProfileSwitcher::help()
{
    return appText("Di chi sono le finanze che stai guardando. Scegli un'altra persona o un altro nucleo familiare.");
}

void ProfileSwitcher::updateLabel()
{
    const QString name = profiles_.currentProfileName();
    setPlainText(name);
    setIcon(icons::symbolIcon(ownerSymbol(profiles_.model().profile())));
    setAccessibleName(name);
    // A name cut short is read whole in the tooltip (the button puts it before the help).
    setPlainToolTip(this, help());
}

void ProfileSwitcher::rebuildMenu()
{
    // Clearing deletes the entries, which the menu owns, but not their group, which is a child of
    // the button. Without the loop below, each rebuild would leave one more empty group behind.
    menu_->clear();
    for (QActionGroup* group : findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        delete group;
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    menu_->addSection(appText("Finanze"));

    const std::optional<ManagedProfile>& open = profiles_.model().profile();
    const auto addBook = [&](const QString& title, const QString& symbol, std::optional<Uuid> id) {
        QAction* entry = menu_->addAction(icons::symbolIcon(symbol), literalMenuText(title));
        entry->setCheckable(true);
        // With no profile open, only the entry without an id is checked. With one open, that entry
        // is unchecked and the one with the same id is checked.
        entry->setChecked(open ? (id && *id == open->id) : !id);
        entry->setObjectName(
            id ? QStringLiteral("profile.") + QString::fromStdString(id->toString()) : QStringLiteral("profile.own"));
        group->addAction(entry);
        // The id is captured by value because the entry outlives this call and the list it was
        // read from may change.
        connect(entry, &QAction::triggered, this, [this, id] { profiles_.switchToProfile(id); });
    };
    addBook(appText("Le mie finanze"), ownerSymbol(std::nullopt), std::nullopt);
    for (const ManagedProfile& profile : profiles_.list().profiles)
        addBook(QString::fromStdString(profile.displayName()), ownerSymbol(profile), profile.id);

    menu_->addSeparator();
    QAction* add = menu_->addAction(
        icons::symbolIcon(QStringLiteral("person.badge.plus")), appText("Aggiungi persona o nucleo familiare…"));
    add->setObjectName(QStringLiteral("addProfile"));
    connect(add, &QAction::triggered, this, [this] { profiles_.setIsAddingProfile(true); });
    QAction* manage = menu_->addAction(icons::symbolIcon(QStringLiteral("gearshape")), appText("Gestisci…"));
    manage->setObjectName(QStringLiteral("manageProfiles"));
    connect(manage, &QAction::triggered, this, [this] {
        // Stored before the signal, so that whoever opens the settings in answer to it can already
        // read which tab is wanted.
        profiles_.defaults().setValue(QStringLiteral("settingsTab"), QStringLiteral("profiles"));
        Q_EMIT manageRequested();
    });
}

} // namespace orvanta::ui
