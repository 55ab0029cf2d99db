#include "app/ui/movements/stat_tile.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/tile_layout.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace orvanta::ui {

StatTile::StatTile(const QString& label, const QString& symbol, const QColor& tint, QWidget* parent)
    : CardFrame(tileCornerRadius, parent)
    , badge_(new IconBadge(symbol, tint, tileBadgeSize))
    , amount_(new PlainLabel({}, TextStyle::title2))
    , arrow_(new QLabel)
    , change_(new SecondaryLabel(QStringLiteral(" "), TextStyle::caption))
{
    QVBoxLayout* column = tileColumn(this);
    column->addLayout(tileHeader(badge_, new SecondaryLabel(label, TextStyle::subheadline)));
    amount_->setFont(withWeight(amount_->font(), QFont::DemiBold));
    amount_->setObjectName(QStringLiteral("tileAmount"));
    column->addWidget(amount_);

    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(3);
    const int line = QFontMetrics(change_->font()).height();
    arrow_->setFixedSize(line, line);
    arrow_->hide();
    changeRow->addWidget(arrow_);
    changeRow->addWidget(change_, 1);
    change_->setMinimumWidth(0);
    change_->setFixedHeight(line);
    column->addLayout(changeRow);
    setAccessibleName(label);
}

void StatTile::setTint(const QColor& tint)
{
    badge_->setTint(tint);
}

void StatTile::setValue(const Decimal& value, const QColor& color)
{
    amount_->setText(fmt::euro(value));
    QPalette colors = amount_->palette();
    colors.setColor(QPalette::WindowText, color);
    amount_->setPalette(colors);
}

void StatTile::setDelta(const std::optional<StatDelta>& delta)
{
    if (!delta) {
        // A blank line keeps every tile as tall as the others; nothing for a screen reader to say.
        change_->setText(QStringLiteral(" "));
        change_->setAccessibleName({});
        arrow_->hide();
        arrowSymbol_.clear();
        arrowColor_ = {};
        return;
    }
    arrowSymbol_
        = delta->change > 0 ? QStringLiteral("arrowtriangle.up.fill") : QStringLiteral("arrowtriangle.down.fill");
    arrowColor_ = delta->color;
    const int side = arrow_->width();
    arrow_->setPixmap(icons::symbolPixmap(arrowSymbol_, arrowColor_, side, devicePixelRatioF()));
    arrow_->show();
    change_->setText(
        appText("%@ rispetto a %@", {textArg(fmt::percent(std::fabs(delta->change))), textArg(delta->period)}));
    change_->setAccessibleName(change_->text());
}

QLabel* StatTile::amountLabel() const
{
    return amount_;
}

QString StatTile::changeText() const
{
    return change_->text();
}

} // namespace orvanta::ui
