#pragma once
// The rows of the search results: the movements the model's memoised search answered, shared without a
// copy (and the memo holds addresses into the book, not copies), kept by id so that rows still found
// keep their place when the book changes. Cells are formatted when asked: date, category, note, amount.

#include "app/ui/widgets/keyed_rows.h"
#include "core/search.h"
#include "core/transaction.h"

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

// Rows found in one book share its movements: the same address is the same movement, unchanged.
struct SameFoundMovement {
    bool operator()(const Transaction& a, const Transaction& b) const { return &a == &b || a == b; }
};

class SearchResultsModel : public KeyedRows<Transaction, &Transaction::id, SameFoundMovement, FoundTransactions> {
    Q_OBJECT
public:
    enum Column { dateColumn, categoryColumn, noteColumn, amountColumn, columnTotal };

    explicit SearchResultsModel(LedgerViewModel& model, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    LedgerViewModel& ledgerModel() const { return model_; }
    // Category names live outside the rows: after a change of the book every category cell repaints.
    void refreshCategories();

private:
    LedgerViewModel& model_;
};

} // namespace orvanta::ui
