/*
 * Turns a set of found transactions into a count and three amounts on one card. setResults
 * computes the sums and display writes them to the labels, while applyColors runs separately, as
 * the colours depend on the theme and not on the figures. Income, expenses and balance keep the
 * same order in the words, the amounts and the labels, which are matched by index.
 */
#include "app/ui/search/result_totals.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/decorative_accessible.h"
#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QHBoxLayout>

namespace orvanta::ui {

namespace {

constexpr qreal cardRadius = 10;

PlainLabel* amountLabel(const char* name)
{
    auto* label = new PlainLabel({}, TextStyle::callout);
    label->setObjectName(QLatin1String(name));
    // Digits of equal width keep an amount from shifting as its figures change.
    label->setFont(withMonospacedDigits(textStyleFont(TextStyle::callout)));
    return label;
}

} // namespace

ResultTotals::Sums ResultTotals::sum(const FoundTransactions& results)
{
    Sums sums;
    sums.income = results.totals().income;
    sums.expenses = results.totals().expenses;
    // Expenses are subtracted, so they count as a positive amount: income of 100 and expenses of
    // 30 leave 70.
    sums.balance = sums.income - sums.expenses;
    sums.count = results.size();
    return sums;
}

ResultTotals::ResultTotals(QWidget* parent)
    : CardFrame(cardRadius, parent)
    , count_(new PlainLabel({}, TextStyle::headline))
    , income_(amountLabel("incomeTotal"))
    , expenses_(amountLabel("expensesTotal"))
    , balance_(amountLabel("balanceTotal"))
    , words_ {appText("Entrate"), appText("Uscite"), appText("Saldo")}
{
    setObjectName(QStringLiteral("resultTotals"));
    count_->setObjectName(QStringLiteral("resultCount"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(20);
    row->addWidget(count_);
    const auto item = [row](const QString& word, QLabel* amount) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(6);
        auto* label = new SecondaryLabel(word, TextStyle::callout);
        // The amount's name carries the word: a reader hears each figure once, with what it is.
        markDecorative(label);
        pair->addWidget(label);
        pair->addWidget(amount);
        row->addLayout(pair);
    };
    item(words_[0], income_);
    item(words_[1], expenses_);
    item(words_[2], balance_);
    row->addStretch(1);
    // Fills the labels and their accessible names from the initial sums, so the card has text
    // before the first setResults.
    display(sums_);
    applyColors();
}

void ResultTotals::setResults(const FoundTransactions& results)
{
    display(sum(results));
}

void ResultTotals::display(const Sums& sums)
{
    sums_ = sums;
    const auto found = static_cast<long long>(sums.count);
    const QString count = appTextN("%lld movimento", "%lld movimenti", found);
    count_->setText(count);
    // Both arrays must follow the order of words_, or a figure would be read out under the wrong
    // word.
    const Decimal* amounts[] = {&sums.income, &sums.expenses, &sums.balance};
    PlainLabel* labels[] = {income_, expenses_, balance_};
    for (std::size_t i = 0; i < 3; ++i) {
        labels[i]->setText(fmt::euro(*amounts[i]));
        // Built from the formatted text, so what is heard matches what is seen, and set again with
        // each new amount.
        labels[i]->setAccessibleName(words_[i] + QStringLiteral(", ") + labels[i]->text());
    }
}

void ResultTotals::applyColors()
{
    const ThemePalette& palette = themePalette();
    const auto paint = [](QLabel* label, const QColor& color) {
        // Starts from the label's own palette, so the roles other than the text colour keep their
        // values.
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, color);
        label->setPalette(colors);
    };
    paint(income_, palette.income.color());
    paint(expenses_, palette.expense.color());
    paint(balance_, palette.primaryText.color());
}

void ResultTotals::changeEvent(QEvent* event)
{
    CardFrame::changeEvent(event);
    // The colours are stored in the labels' palettes, so a new theme does not reach them until
    // they are set again.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
}

} // namespace orvanta::ui
