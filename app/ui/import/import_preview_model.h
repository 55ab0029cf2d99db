#pragma once
// The rows the import sheet's preview lists: the first few movements of a conversion, copied, each
// read by screen readers as its date, note and amount.

#include "core/calendar.h"
#include "core/transaction.h"

#include <QAbstractListModel>
#include <vector>

namespace orvanta::ui {

class ImportPreviewModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ImportPreviewModel(Calendar calendar, QObject* parent = nullptr);

    // Keeps the first `limit` movements.
    void setMovements(const std::vector<Transaction>& movements, std::size_t limit);
    const Transaction& movementAt(int row) const { return movements_[static_cast<std::size_t>(row)]; }
    // "14 mar 2026"
    QString dateText(int row) const;
    // The note, or "—" when it is empty.
    QString noteText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Calendar calendar_;
    std::vector<Transaction> movements_;
};

} // namespace orvanta::ui
