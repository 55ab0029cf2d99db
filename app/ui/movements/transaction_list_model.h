#pragma once
// The rows of the movements list: the shown month's movements under the account filter, in the
// model's order (latest first). The rows are the model's own memoised month, shared without a copy;
// KeyedRows follows it by id, so after a save only the rows that differ are removed, inserted or
// updated and selection and scroll survive. Changes are gathered and applied once per turn of the
// event loop, however many signals came.

#include "app/ui/widgets/keyed_rows.h"
#include "core/transaction.h"

#include <cstdint>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class TransactionListModel : public KeyedRows<Transaction> {
    Q_OBJECT
public:
    enum Column { dateColumn, categoryColumn, noteColumn, accountColumn, attachmentsColumn, amountColumn, columnTotal };
    enum Role {
        // The movement's id as text.
        idRole = Qt::UserRole + 1,
    };

    explicit TransactionListModel(LedgerViewModel& model, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    LedgerViewModel& ledgerModel() const { return model_; }
    const Transaction& transactionAt(int index) const { return row(index); }
    // The row of the movement with that id, or -1.
    int rowOf(const Uuid& id) const;

    // Applies a pending change now instead of at the next turn (tests and benchmarks).
    void refreshNow();
    // While paused (its page hidden, kept for the next visit) a change is only noted; resuming applies
    // what was noted.
    void setPaused(bool paused);

Q_SIGNALS:
    // After the rows were brought up to date.
    void refreshed();

private:
    void scheduleRefresh();
    QString cellText(const Transaction& transaction, int column) const;
    // What a screen reader says of the cell: the shown text with what its symbols show.
    QString spokenText(const Transaction& transaction, int column) const;
    QVariant toolTip(const Transaction& transaction, int column) const;

    LedgerViewModel& model_;
    bool pending_ = false;
    bool paused_ = false;
    bool stale_ = false;
    std::int64_t shownRevision_ = -1;
    // The start of the month the rows are of.
    Instant shownMonth_ {};
};

} // namespace orvanta::ui
