/*
 * Lays out one row from left to right: badge, name column, then the buttons that apply to this
 * book. Everything is settled in the constructor and there are no setters, so a changed name or
 * open state needs a new row. Buttons that do not apply are not created and their getters return
 * null, which callers have to check. Clicks are passed straight on as the row's signals.
 */
#include "app/ui/profiles/profile_row_view.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// With no text on the button, the name reaches screen readers only as the accessible name, and the
// help text doubles as tooltip and description. The strong focus policy lets a click focus the
// button as well as Tab. It is made without a parent; adding it to the row's layout gives it one.
QToolButton* iconButton(const QString& name, const QString& symbol, const QString& help, const char* objectName)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(objectName));
    button->setAutoRaise(true);
    button->setIcon(icons::symbolIcon(symbol));
    button->setIconSize(QSize(16, 16));
    button->setAccessibleName(name);
    button->setAccessibleDescription(help);
    setPlainToolTip(button, help);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

ProfileRowView::ProfileRowView(const std::optional<ManagedProfile>& profile, bool isOpen, QWidget* parent)
    : QWidget(parent)
    , profile_(profile)
    , isOpen_(isOpen)
    , name_(profile ? QString::fromStdString(profile->displayName()) : appText("Le mie finanze"))
{
    setObjectName(profile ? QStringLiteral("profileRow-") + QString::fromStdString(profile->id.toString())
                          : QStringLiteral("profileRow-own"));
    // For the open book this reads "Le mie finanze, Aperta ora", so the state is also heard and
    // not only seen.
    setAccessibleName(isOpen ? appText("%@, %@", {textArg(name_), textArg(appText("Aperta ora"))}) : name_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const QString symbol
        = profile ? QString::fromStdString(profile->symbolName()) : QStringLiteral("person.crop.circle");
    auto* badge = new IconBadge(symbol, namedColor(profile ? NamedColor::purple : NamedColor::blue), 24);
    badge->setObjectName(QStringLiteral("profileBadge"));
    row->addWidget(badge, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    auto* name = new ElidedLabel(name_);
    name->setObjectName(QStringLiteral("profileName"));
    if (isOpen)
        name->setFont(withWeight(name->font(), QFont::DemiBold));
    column->addWidget(name);
    if (isOpen) {
        auto* marker = new SecondaryLabel(appText("Aperta ora"), TextStyle::caption);
        marker->setObjectName(QStringLiteral("openMarker"));
        column->addWidget(marker);
    }
    // The stretch gives the name all the spare width and pushes the buttons to the right edge,
    // where they line up from row to row.
    row->addLayout(column, 1);

    if (!isOpen) {
        open_ = new QPushButton(appText("Apri"));
        open_->setObjectName(QStringLiteral("openProfile"));
        // Keeps the button from becoming a dialog's auto default one, which Return would press.
        open_->setAutoDefault(false);
        open_->setAccessibleName(appText("Apri «%@»", {textArg(name_)}));
        row->addWidget(open_, 0, Qt::AlignVCenter);
        connect(open_, &QPushButton::clicked, this, &ProfileRowView::openRequested);
    }
    if (profile) {
        edit_ = iconButton(appText("Modifica «%@»", {textArg(name_)}), QStringLiteral("pencil"),
            appText("Cambia nome o tipo"), "editProfile");
        remove_ = iconButton(appText("Elimina «%@»", {textArg(name_)}), QStringLiteral("trash"),
            appText("Sposta questa gestione nel Cestino"), "removeProfile");
        row->addWidget(edit_, 0, Qt::AlignVCenter);
        row->addWidget(remove_, 0, Qt::AlignVCenter);
        connect(edit_, &QToolButton::clicked, this, &ProfileRowView::editRequested);
        connect(remove_, &QToolButton::clicked, this, &ProfileRowView::removeRequested);
    } else {
        // The own book's "Apri" lines up with the profiles' ones, before their two buttons.
        QToolButton sample;
        // Never shown, only measured: it has to keep the same raise, icon and icon size as
        // iconButton sets, or the reserved width no longer matches.
        sample.setAutoRaise(true);
        sample.setIcon(icons::symbolIcon(QStringLiteral("pencil")));
        sample.setIconSize(QSize(16, 16));
        auto* room = new QWidget;
        room->setObjectName(QStringLiteral("buttonsRoom"));
        // Two buttons and the gap between them: at 24 wide with spacing 10 that is 58. The height
        // of 1 keeps the spacer from making the row taller.
        room->setFixedSize(2 * sample.sizeHint().width() + row->spacing(), 1);
        row->addWidget(room, 0, Qt::AlignVCenter);
    }
}

} // namespace orvanta::ui
