#pragma once
// The rows of the movements list: the shown month's movements under the account filter, in the
// model's order (latest first). It holds its own snapshot of the rows and follows the book by id: after
// a change it removes, inserts and updates only the rows that differ, so selection and scroll survive
// a save. Changes are gathered and applied once per turn of the event loop, however many signals came.

#include "core/transaction.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class TransactionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { dateColumn, categoryColumn, noteColumn, accountColumn, attachmentsColumn, amountColumn, columnTotal };
    enum Role {
        // The movement's id as text.
        idRole = Qt::UserRole + 1,
    };

    explicit TransactionListModel(LedgerViewModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    LedgerViewModel& ledgerModel() const { return model_; }
    const Transaction& transactionAt(int row) const { return *rows_[static_cast<std::size_t>(row)]; }
    // The row of the movement with that id, or -1.
    int rowOf(const Uuid& id) const;

    // Applies a pending change now instead of at the next turn (tests and benchmarks).
    void refreshNow();

Q_SIGNALS:
    // After the rows were brought up to date.
    void refreshed();

private:
    void scheduleRefresh();
    void apply(std::shared_ptr<const std::vector<Transaction>> next);
    // Takes out the rows that leave, and the rows that changed place (they come back in their new place).
    void removeRowsNotKept(const std::vector<Transaction>& next);
    // The kept rows now stand in the new order: inserts the new rows between them, updates the rest.
    void insertAndUpdateRows(const std::vector<Transaction>& next);
    QString cellText(const Transaction& transaction, int column) const;

    LedgerViewModel& model_;
    std::shared_ptr<const std::vector<Transaction>> snapshot_;
    // Each row points into snapshot_ (or, while a change is applied, into the snapshot before it).
    std::vector<const Transaction*> rows_;
    bool pending_ = false;
    std::int64_t shownRevision_ = -1;
};

} // namespace orvanta::ui
