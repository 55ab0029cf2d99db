/*
 * Shows a label over a euro amount. setValue() updates the text, the accessible names and the sign
 * together, and applyColor() turns the sign into a colour of the current theme. A change of the
 * application's palette runs applyColor() again without needing the value.
 */
#include "app/ui/wealth/wealth_tile.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr qreal tileRadius = 10;
constexpr int margin = 14;

} // namespace

WealthTile::WealthTile(const QString& label, bool emphasized, QWidget* parent)
    : CardFrame(tileRadius, parent)
    , label_(new SecondaryLabel(label, TextStyle::subheadline))
    , amount_(new PlainLabel({}, emphasized ? TextStyle::title2 : TextStyle::title3))
{
    setObjectName(QStringLiteral("wealthTile"));
    label_->setObjectName(QStringLiteral("tileLabel"));
    amount_->setObjectName(QStringLiteral("tileAmount"));
    // Digits of equal width keep the amount from shifting as its figures change.
    amount_->setFont(
        withMonospacedDigits(withWeight(amount_->font(), emphasized ? QFont::Bold : QFont::DemiBold)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(4);
    column->addWidget(label_);
    column->addWidget(amount_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Gives the text, the accessible names and the colour a valid state before the first real
    // value.
    setValue(Decimal(0));
}

void WealthTile::setValue(const Decimal& value)
{
    // The text is set first, because both accessible names read it back and so match what is
    // shown.
    amount_->setText(fmt::euro(value));
    amount_->setAccessibleName(amount_->text());
    setAccessibleName(appText("%@, %@", {textArg(label_->text()), textArg(amount_->text())}));
    negative_ = value < Decimal(0);
    applyColor();
}

QString WealthTile::label() const
{
    return label_->text();
}

QString WealthTile::shownAmount() const
{
    return amount_->text();
}

QColor WealthTile::amountColor() const
{
    const ThemePalette& palette = themePalette();
    return negative_ ? palette.expense.color() : palette.primaryText.color();
}

void WealthTile::applyColor()
{
    // Starts from the label's own palette so that its other roles stay. Setting it on the label,
    // not on the tile, doesn't bring back the event that changeEvent() waits for.
    QPalette colors = amount_->palette();
    colors.setColor(QPalette::WindowText, amountColor());
    amount_->setPalette(colors);
}

void WealthTile::changeEvent(QEvent* event)
{
    CardFrame::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColor();
}

} // namespace orvanta::ui
