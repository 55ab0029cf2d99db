#include "app/ui/movements/stat_tile.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/movements/tile_layout.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace orvanta::ui {

StatTile::StatTile(const QString& label, const QString& symbol, const QColor& tint, QWidget* parent)
    : CardFrame(tileCornerRadius, parent)
    , badge_(new IconBadge(symbol, tint, tileBadgeSize))
    , amount_(new PlainLabel({}, TextStyle::title2))
    , label_(label)
    , change_(new ElidedLabel(QStringLiteral(" "), TextStyle::caption))
    , arrow_(new SymbolView(
          QStringLiteral("arrowtriangle.up.fill"), QFontInfo(change_->font()).pointSizeF(), QColor(Qt::transparent)))
{
    QVBoxLayout* column = tileColumn(this);
    column->addLayout(tileHeader(badge_, new SecondaryLabel(label, TextStyle::subheadline)));
    amount_->setFont(withWeight(amount_->font(), QFont::DemiBold));
    amount_->setObjectName(QStringLiteral("tileAmount"));
    column->addWidget(amount_);

    auto* changeRow = new QHBoxLayout;
    changeRow->setSpacing(3);
    const int line = QFontMetrics(change_->font()).height();
    // The arrow is decoration: the change label says the direction in words to a screen reader. Without a
    // change it is clear, not hidden: a widget shown repaints once more a turn later.
    changeRow->addWidget(arrow_, 0, Qt::AlignVCenter);
    changeRow->addWidget(change_, 1);
    change_->setMinimumWidth(0);
    change_->setSecondary(true);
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
    // The card's name carries its figure, as a reader looks for it on a group.
    setAccessibleNameOnChange(this, label_ + QStringLiteral(", ") + amount_->text());
    setTextColorOnChange(amount_, color);
}

void StatTile::setDelta(const std::optional<StatDelta>& delta)
{
    if (!delta) {
        // A blank line keeps every tile as tall as the others; nothing for a screen reader to say.
        change_->setText(QStringLiteral(" "));
        setAccessibleNameOnChange(change_, {});
        arrowSymbol_.clear();
        arrowColor_ = {};
        arrow_->setTint(QColor(Qt::transparent));
        return;
    }
    arrowSymbol_
        = delta->change > 0 ? QStringLiteral("arrowtriangle.up.fill") : QStringLiteral("arrowtriangle.down.fill");
    arrowColor_ = delta->color;
    arrow_->setSymbol(arrowSymbol_);
    arrow_->setTint(arrowColor_);
    const QString percent = fmt::percent(std::fabs(delta->change));
    // One line: cut where a narrow card ends, whole in the tooltip.
    change_->setText(appText("%@ rispetto a %@", {textArg(percent), textArg(delta->period)}));
    // The arrow alone shows the direction; a screen reader hears it.
    setAccessibleNameOnChange(change_,
        delta->change > 0 ? appText("%@ in più rispetto a %@", {textArg(percent), textArg(delta->period)})
                          : appText("%@ in meno rispetto a %@", {textArg(percent), textArg(delta->period)}));
}

QLabel* StatTile::amountLabel() const
{
    return amount_;
}

QLabel* StatTile::changeLabel() const
{
    return change_;
}

QString StatTile::changeText() const
{
    return change_->text();
}

} // namespace orvanta::ui
