// Shots of the organisation screens: the symbol grid over the category and account symbols.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/organisation/symbol_grid.h"
#include "core/account.h"
#include "core/transaction_category.h"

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

const tools::ShotArea organisation(QStringLiteral("organisation"),
    {
        {QStringLiteral("symbol_grid"), 420, symbolGrids},
    });

} // namespace
