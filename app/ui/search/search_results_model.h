#pragma once
// The rows of the search results: the movements the model's memoised search answered, shared without a
// copy (a book of 100,000 movements stays one list), kept by id so that rows still found keep their
// place. Cells are formatted when asked: date, category, note, amount.

#include "app/ui/widgets/keyed_rows.h"
#include "core/transaction.h"

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SearchResultsModel : public KeyedRows<Transaction> {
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
