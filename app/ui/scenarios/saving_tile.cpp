/*
 * Shows a caption and a euro amount whose sign decides its colour. setValue() is the one way in:
 * it formats the amount, renews the accessible names, derives the tone and recolours the label.
 * The tone is stored rather than the colour, so a theme change can look the colour up again
 * without knowing the amount.
 */
#include "app/ui/scenarios/saving_tile.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

constexpr qreal cornerRadius = 8;
constexpr int margin = 12;

} // namespace

SavingTile::SavingTile(const QString& label, bool isSigned, QWidget* parent)
    : QWidget(parent)
    , signed_(isSigned)
    , label_(new SecondaryLabel(label, TextStyle::subheadline))
    , amount_(new PlainLabel({}, TextStyle::title3))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(4);
    label_->setWordWrap(true);
    label_->setObjectName(QStringLiteral("tileLabel"));
    amount_->setObjectName(QStringLiteral("tileAmount"));
    amount_->setFont(withMonospacedDigits(withWeight(amount_->font(), QFont::DemiBold)));
    column->addWidget(label_);
    column->addWidget(amount_);
    column->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Gives the tile a text, a tone and accessible names from the start; label_ and amount_ must
    // exist by then.
    setValue(Decimal(0));
}

QString SavingTile::amountText(const Decimal& value, bool isSigned)
{
    // A signed tile writes the plus itself but leaves zero without a sign; an unsigned one uses
    // the ordinary form.
    return fmt::euro(value, isSigned ? fmt::SignDisplay::exceptZero : fmt::SignDisplay::automatic);
}

SavingTile::Tone SavingTile::toneOf(const Decimal& value, bool isSigned)
{
    // The negative test comes first and ignores isSigned: -5 is expense in both kinds of tile,
    // while 5 is income in a signed tile and neutral in an unsigned one.
    if (value < Decimal(0))
        return Tone::expense;
    if (isSigned && value > Decimal(0))
        return Tone::income;
    return Tone::neutral;
}

void SavingTile::setValue(const Decimal& value)
{
    amount_->setText(amountText(value, signed_));
    amount_->setAccessibleName(amount_->text());
    setAccessibleName(appText("%@, %@", {textArg(label_->text()), textArg(amount_->text())}));
    // The tone must be stored before applyColor(), which reads it through amountColor().
    tone_ = toneOf(value, signed_);
    applyColor();
}

QString SavingTile::label() const
{
    return label_->text();
}

QString SavingTile::shownAmount() const
{
    return amount_->text();
}

QColor SavingTile::amountColor() const
{
    const ThemePalette& palette = themePalette();
    switch (tone_) {
    case Tone::income:
        return palette.income.color();
    case Tone::expense:
        return palette.expense.color();
    case Tone::neutral:
        break;
    }
    return palette.primaryText.color();
}

void SavingTile::applyColor()
{
    // Starts from the label's own palette so that only the text role changes.
    QPalette colors = amount_->palette();
    colors.setColor(QPalette::WindowText, amountColor());
    amount_->setPalette(colors);
}

void SavingTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = themePalette().windowBackground.color();
    fill.setAlphaF(0.5f);
    painter.fillPath(roundedRectPath(QRectF(rect()), cornerRadius), fill);
}

void SavingTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The label's palette holds a fixed colour that would outlast the old theme, so it is set
    // again; update() repaints the background, which paintEvent() looks up afresh.
    if (event->type() == QEvent::ApplicationPaletteChange) {
        applyColor();
        update();
    }
}

} // namespace orvanta::ui
