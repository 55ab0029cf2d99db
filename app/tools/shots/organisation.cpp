// Shots of the organisation screens: the symbol grid, the categories page and its editor (new, and
// refused with its message), the budgets page with meters of the three levels, and the meters alone.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/organisation/budget_meter.h"
#include "app/ui/organisation/budget_view.h"
#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/category_editor.h"
#include "app/ui/organisation/symbol_grid.h"
#include "core/account.h"
#include "core/transaction_category.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::ShotContext;

namespace {

QStringList names(const std::vector<std::string>& symbols)
{
    QStringList list;
    for (const std::string& symbol : symbols)
        list << QString::fromStdString(symbol);
    return list;
}

// The category symbols with "tag" chosen, and the account symbols with a name of another list (nothing
// highlighted).
QWidget* symbolGrids(ShotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    auto* categories = new SymbolGrid(names(TransactionCategory::symbols()));
    categories->setSelection(QStringLiteral("tag"));
    auto* accounts = new SymbolGrid(names(Account::symbols()));
    accounts->setSelection(QStringLiteral("wallet.bifold"));
    auto* unknown = new SymbolGrid(names(Account::symbols()));
    unknown->setSelection(QStringLiteral("cart"));
    for (QWidget* grid :
        {static_cast<QWidget*>(categories), static_cast<QWidget*>(accounts), static_cast<QWidget*>(unknown)})
        column->addWidget(grid, 0, Qt::AlignLeft);
    column->addStretch(1);
    return page;
}

// The sample book with two categories of the user's own (added once; later themes find them there).
void addOwnCategories(LedgerViewModel& model)
{
    model.addCustomCategory("Palestra e piscina", "figure.run", TransactionKind::expense);
    model.addCustomCategory("Rimborsi <b>spese</b>", "banknote", TransactionKind::income);
}

QWidget* categoriesPage(ShotContext& context)
{
    addOwnCategories(context.model);
    auto* page = new CategoriesView(context.model);
    page->setMinimumHeight(1180);
    return page;
}

QWidget* newCategory(ShotContext& context)
{
    return new CategoryEditor(context.model, CategoryDraft::fresh());
}

// An existing category renamed like a built-in one: the core's message under the fields.
QWidget* refusedCategory(ShotContext& context)
{
    addOwnCategories(context.model);
    auto* editor = new CategoryEditor(context.model, CategoryDraft::of(context.model.ledger().customCategories[0]));
    editor->nameField()->setText(QStringLiteral("Casa"));
    editor->save();
    return editor;
}

// Budgets on the month's three largest expense categories, one of each level.
void setSampleBudgets(LedgerViewModel& model)
{
    const std::vector<CategoryTotal> totals = model.monthExpensesByCategory();
    const char* factors[] = {"0.8", "1.15", "3"};
    for (std::size_t i = 0; i < totals.size() && i < 3; ++i) {
        const Decimal budget = (totals[i].total * Decimal::parse(factors[i]).value_or(Decimal(1)))
                                   .rounded(0, Decimal::RoundingMode::plain);
        model.setBudget(budget.toString(), totals[i].category.id);
    }
}

QWidget* budgetsPage(ShotContext& context)
{
    setSampleBudgets(context.model);
    auto* page = new BudgetView(context.model);
    page->setMinimumHeight(1080);
    return page;
}

QWidget* meters(ShotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const TransactionCategory groceries {"spesa", "Spesa alimentare", "cart", TransactionKind::expense};
    const std::pair<const char*, const char*> figures[]
        = {{"0", "200"}, {"120", "300"}, {"80.80", "101"}, {"250", "250"}, {"312.50", "250"}};
    for (const auto& [spent, budget] : figures)
        column->addWidget(new BudgetMeter(
            {groceries, Decimal::parse(budget).value_or(Decimal(0)), Decimal::parse(spent).value_or(Decimal(0))}));
    column->addStretch(1);
    return page;
}

const tools::ShotArea organisation(QStringLiteral("organisation"),
    {
        {QStringLiteral("symbol_grid"), 420, symbolGrids},
        {QStringLiteral("categories"), 760, categoriesPage, true, tools::pageVariants},
        {QStringLiteral("category_editor_new"), 0, newCategory, false},
        {QStringLiteral("category_editor_refused"), 0, refusedCategory, false},
        {QStringLiteral("budgets"), 760, budgetsPage, true, tools::pageVariants},
        {QStringLiteral("budget_meters"), 420, meters},
    });

} // namespace
