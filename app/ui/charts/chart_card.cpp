/*
 * Stacks a header over the content in a column that makes both children of the card; later changes
 * of subtitle and tint go straight to the header.
 */
#include "app/ui/charts/chart_card.h"

#include "app/ui/widgets/block_header.h"
#include "app/ui/widgets/icon_badge.h"

#include <QVBoxLayout>

namespace orvanta::ui {

ChartCard::ChartCard(const QString& title, const QString& subtitle, const QString& symbol, const QColor& tint,
    QWidget* accessory, QWidget* content, QWidget* parent)
    : CardFrame(12, parent)
    , header_(new BlockHeader(title, subtitle, symbol, tint, accessory))
    , content_(content)
{
    // The badge is looked up by object name inside the header; a header without one is left as it
    // is.
    if (auto* badge = header_->findChild<IconBadge*>(QStringLiteral("blockBadge")))
        badge->setBadgeSize(28);
    header_->setObjectName(QStringLiteral("chartCardHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    column->addWidget(header_);
    column->addWidget(content_);
}

void ChartCard::setSubtitle(const QString& subtitle)
{
    header_->setSubtitle(subtitle);
}

void ChartCard::setTint(const QColor& tint)
{
    header_->setTint(tint);
}

} // namespace orvanta::ui
