/*
 * Lays out a two-column grid of labels and amounts and fills it again whenever a forecast is set.
 * The constructor leaves the amounts empty, so setForecast has to run before there are figures to
 * show. The labels, the stored rows and the amounts are matched by position. Hiding the popup
 * emits closed, which lets its owner track whether it is open.
 */
#include "app/ui/movements/forecast_details_popup.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/plain_text.h"

#include <QGridLayout>
#include <QPainter>

namespace orvanta::ui {

namespace {

// The last entry is the total, recognised in the constructor by index 4. Adding or removing a row
// also means changing that test and the amounts in setForecast.
constexpr const char* rowLabels[] = {"Saldo del mese finora", "Entrate ricorrenti in arrivo",
    "Uscite ricorrenti in arrivo", "Spesa variabile stimata", "Saldo previsto"};
constexpr int popupWidth = 320;

} // namespace

ForecastDetailsPopup::ForecastDetailsPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , explanation_(new SecondaryLabel({}, TextStyle::caption))
{
    setObjectName(QStringLiteral("forecastDetails"));
    setAccessibleName(appText("A fine mese: come è calcolato"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    int line = 0;
    for (const char* key : rowLabels) {
        // The line still equals the label's index here, since no rule has taken a grid row yet.
        // The rule then goes in row 4, the total in row 5 and the explanation in row 6.
        const bool total = line == 4;
        if (total) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Plain);
            grid->addWidget(rule, line++, 0, 1, 2);
        }
        auto* label = new PlainLabel(appText(key));
        auto* amount = new PlainLabel;
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setFont(withMonospacedDigits(amount->font()));
        if (total) {
            label->setFont(withWeight(label->font(), QFont::DemiBold));
            amount->setFont(withWeight(amount->font(), QFont::DemiBold));
        }
        grid->addWidget(label, line, 0);
        grid->addWidget(amount, line, 1);
        rows_.emplace_back(label, amount);
        ++line;
    }
    // Spanning both columns without an alignment, so it wraps at the popup's width and takes the height
    // its lines need there.
    explanation_->setWordWrap(true);
    grid->addWidget(explanation_, line, 0, 1, 2);
    setFixedWidth(popupWidth);
}

QString ForecastDetailsPopup::explanation(const MonthForecast& forecast)
{
    // The count chooses between the singular and plural wording; with zero basis months the text
    // falls back to this month's own days.
    if (forecast.basisMonths >= 1)
        return appTextN("Spesa variabile stimata: la media giornaliera del mese precedente (%lld), esclusi i movimenti "
                        "ricorrenti, moltiplicata per i giorni che restano (%lld).",
            "Spesa variabile stimata: la media giornaliera dei mesi precedenti (%lld), esclusi i movimenti "
            "ricorrenti, moltiplicata per i giorni che restano (%lld).",
            forecast.basisMonths, {countArg(forecast.daysRemaining)});
    return appText("Non ci sono ancora mesi precedenti: la spesa variabile è stimata dai giorni già passati di questo "
                   "mese, moltiplicata per i giorni che restano (%lld).",
        {countArg(forecast.daysRemaining)});
}

void ForecastDetailsPopup::setForecast(const MonthForecast& forecast)
{
    // Same order as rowLabels. Expenses are negated so the column reads as a sum: 1000 so far, 500
    // to come in, 200 and 300 to go out, 1000 projected.
    const Decimal amounts[] = {forecast.actual.income - forecast.actual.expenses, forecast.upcomingRecurring.income,
        -forecast.upcomingRecurring.expenses, -forecast.estimatedVariableExpenses, forecast.projectedBalance()};
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i].second->setText(fmt::euro(amounts[i], fmt::SignDisplay::exceptZero));
    explanation_->setText(explanation(forecast));
    // A new explanation may wrap to a different number of lines, so the height is fitted again at
    // the fixed width.
    adjustSize();
}

std::vector<std::pair<QString, QString>> ForecastDetailsPopup::rows() const
{
    std::vector<std::pair<QString, QString>> texts;
    for (const auto& [label, amount] : rows_)
        texts.emplace_back(label->text(), amount->text());
    return texts;
}

QString ForecastDetailsPopup::explanationText() const
{
    return explanation_->text();
}

// Reached both by a call to hide() and when Qt dismisses the popup after an outside click or
// Escape, so one signal covers them.
void ForecastDetailsPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

void ForecastDetailsPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A popup window has square corners: the card fills it edge to edge, its border outlining it.
    paintCardBackground(painter, QRectF(rect()), 0);
}

} // namespace orvanta::ui
