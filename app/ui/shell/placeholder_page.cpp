/*
 * Builds a centred column of badge, title and note, and paints a dashed frame around it. The
 * constructor for a sidebar page delegates to the general one and then only recolours the badge.
 */
#include "app/ui/shell/placeholder_page.h"

#include "app/model/app_texts.h"
#include "app/ui/shell/sidebar_tint.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvanta::ui {

PlaceholderPage::PlaceholderPage(SidebarItem page, QWidget* parent)
    : PlaceholderPage(page.titleAndSymbol().title, page.titleAndSymbol().symbol, parent)
{
    // The general constructor has already made the badge in gray; it keeps no pointer to it, so it
    // is looked up among the children.
    if (auto* badge = findChild<IconBadge*>())
        badge->setTint(sidebarTintColor(page.titleAndSymbol().tint));
}

PlaceholderPage::PlaceholderPage(const QString& title, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , title_(title)
{
    setObjectName(QStringLiteral("placeholderPage"));
    setAccessibleName(title);
    setAccessibleDescription(note());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(10);
    column->addStretch(1);
    auto* badge = new IconBadge(symbol, namedColor(NamedColor::gray), 44, this);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* heading = new PlainLabel(title, TextStyle::title2, this);
    heading->setObjectName(QStringLiteral("placeholderTitle"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* text = new SecondaryLabel(note(), TextStyle::callout, this);
    text->setObjectName(QStringLiteral("placeholderNote"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    // Twice the stretch above: of 300 spare pixels, 100 go over the content and 200 under it.
    column->addStretch(2);
}

QString PlaceholderPage::note()
{
    return appText("Questa schermata non è ancora disponibile.");
}

void PlaceholderPage::paintEvent(QPaintEvent*)
{
    // The dashed frame marks the page as unfinished at a glance.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(secondaryTextColor(), 1.5, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // On a 480 by 360 page the frame measures 447 by 327. Its inset of 16.5 stays within the
    // layout's margin of 40, so the line does not cross the content.
    painter.drawRoundedRect(QRectF(rect()).adjusted(16.5, 16.5, -16.5, -16.5), 12, 12);
}

} // namespace orvanta::ui
