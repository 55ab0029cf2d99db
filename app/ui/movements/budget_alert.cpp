/*
 * Fills a notice banner with the categories over budget and gives it one button that runs the
 * callback passed in. The list is taken as it comes: nothing here checks that a category is really
 * over, or that there is any.
 */
#include "app/ui/movements/budget_alert.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/theme/named_colors.h"

#include <QPushButton>
#include <QStringList>

namespace orvanta::ui {

BudgetAlert::BudgetAlert(std::function<void()> openBudgets, QWidget* parent)
    : NoticeBanner(QStringLiteral("exclamationmark.triangle.fill"), namedColor(NamedColor::orange), {}, parent)
    , budgets_(new QPushButton(appText("Vedi i budget")))
{
    setObjectName(QStringLiteral("budgetAlert"));
    budgets_->setObjectName(QStringLiteral("openBudgetsButton"));
    budgets_->setAccessibleName(budgets_->text());
    budgets_->setAutoDefault(false);
    addAction(budgets_);
    // The callback must not be empty: calling an empty std::function throws.
    connect(budgets_, &QPushButton::clicked, this, [action = std::move(openBudgets)] { action(); });
}

QString BudgetAlert::overBudgetList(const std::vector<BudgetStatus>& statuses)
{
    QStringList items;
    // The plus sign is fixed text, so spent must exceed budget: 212,50 against 200 gives "(+12,50
    // €)".
    for (const BudgetStatus& status : statuses)
        items << QString::fromStdString(status.category.name) + QStringLiteral(" (+")
                + fmt::euro(status.spent - status.budget) + QLatin1Char(')');
    return fmt::listJoin(items);
}

void BudgetAlert::setStatuses(const std::vector<BudgetStatus>& statuses)
{
    setTint(namedColor(NamedColor::orange));
    setMessage(appText("Budget superato: %@", {textArg(overBudgetList(statuses))}));
}

} // namespace orvanta::ui
