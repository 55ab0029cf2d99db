/*
 * Adds up the budget statuses it is handed and shows the total spent against the total budgeted,
 * with a count of the exceeded ones. The constructor builds the widgets once and ends in
 * setStatuses with an empty list, so the card starts in its no-budget state. Each call works every
 * text out from its list alone; nothing carries over from the call before.
 */
#include "app/ui/organisation/budget_summary.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvanta::ui {

BudgetSummary::BudgetSummary(QWidget* parent)
    : CardFrame(10, parent)
    , figure_(new PlainLabel({}, TextStyle::title2))
    , exceeded_(new QWidget)
    , exceededText_(new PlainLabel({}, TextStyle::callout))
{
    setObjectName(QStringLiteral("budgetSummary"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(24);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new SecondaryLabel(appText("Budget del mese"), TextStyle::subheadline);
    column->addWidget(title);
    figure_->setObjectName(QStringLiteral("summaryFigure"));
    column->addWidget(figure_);
    row->addLayout(column);
    row->addStretch(1);

    exceeded_->setObjectName(QStringLiteral("exceededLabel"));
    auto* exceededRow = new QHBoxLayout(exceeded_);
    exceededRow->setContentsMargins(0, 0, 0, 0);
    exceededRow->setSpacing(5);
    exceededText_->setFont(withWeight(exceededText_->font(), QFont::Medium));
    // Text styles may be sized in pixels: the symbol takes the text's height either way.
    const qreal symbolSize = QFontInfo(exceededText_->font()).pointSizeF();
    exceededRow->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), symbolSize, namedColor(NamedColor::statusRed)));
    exceededRow->addWidget(exceededText_);
    row->addWidget(exceeded_, 0, Qt::AlignBottom);
    setStatuses({});
}

void BudgetSummary::setStatuses(const std::vector<BudgetStatus>& statuses)
{
    // An unspent budget offsets an overrun in the totals but not in the count: 120 of 100 and 30
    // of 50 read 150 against 150, while the first still counts if its level is over.
    Decimal budgets(0);
    Decimal spent(0);
    long long exceeded = 0;
    for (const BudgetStatus& status : statuses) {
        budgets += status.budget;
        spent += status.spent;
        if (status.level() == BudgetStatus::Level::over)
            ++exceeded;
    }
    // The empty list decides here, not a zero sum. Both branches set the font because the same
    // label serves the figure and the longer sentence.
    if (statuses.empty()) {
        figure_->setFont(withWeight(textStyleFont(TextStyle::title3), QFont::DemiBold));
        figure_->setText(appText("Nessun budget impostato"));
    } else {
        figure_->setFont(withWeight(textStyleFont(TextStyle::title2), QFont::DemiBold));
        figure_->setText(appText("%@ su %@", {textArg(fmt::euro(spent)), textArg(fmt::euro(budgets))}));
    }
    exceededText_->setText(appTextN("%lld superato", "%lld superati", exceeded));
    exceeded_->setVisible(exceeded > 0);
    // Read back from the label, so it has to follow both branches above.
    setAccessibleName(figure_->text());
}

} // namespace orvanta::ui
