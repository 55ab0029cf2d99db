#include "app/ui/people/shared_history_model.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "core/ledger.h"
#include "core/shared_balances.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace orvanta::ui {

SharedHistoryModel::SharedHistoryModel(Calendar calendar, QObject* parent)
    : KeyedRows(parent)
    , calendar_(std::move(calendar))
{ }

void SharedHistoryModel::setHistory(const Ledger& book, const Uuid& personID)
{
    std::unordered_set<Uuid> entries;
    for (const SharedEntry& entry : book.sharedEntries)
        if (entry.personID == personID)
            entries.insert(entry.id);
    if (!movementLines_ || movementLines_->personID != personID
        || !movementLines_->transactions.sharesStorageWith(book.transactions)
        || movementLines_->customCategories != book.customCategories) {
        Ledger movements;
        movements.transactions = book.transactions;
        movements.customCategories = book.customCategories;
        std::vector<SharedHistoryItem> lines = sharedHistory(movements, personID);
        movementLines_ = MovementLines {book.transactions, book.customCategories, personID, std::move(lines)};
    }
    Ledger withEntries;
    withEntries.sharedEntries = book.sharedEntries;
    const std::vector<SharedHistoryItem> entryLines = sharedHistory(withEntries, personID);
    // Both parts are newest first; on an equal date a movement's line comes before an entry's, as in
    // the history of the whole book.
    std::vector<SharedHistoryItem> history;
    history.reserve(movementLines_->lines.size() + entryLines.size());
    std::merge(movementLines_->lines.begin(), movementLines_->lines.end(), entryLines.begin(), entryLines.end(),
        std::back_inserter(history),
        [](const SharedHistoryItem& a, const SharedHistoryItem& b) { return a.date > b.date; });
    Rows rows;
    rows.reserve(history.size());
    Decimal balance;
    for (SharedHistoryItem& item : history) {
        balance += item.effect;
        const bool deletable = entries.contains(item.id);
        rows.push_back({item.id, item.date, std::move(item.description), item.effect, deletable});
    }
    balance_ = balance;
    setRows(std::move(rows));
}

QVariant SharedHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SharedHistoryRow& item = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(item.description);
    case Qt::AccessibleTextRole:
        return fmt::abbreviatedDate(item.date, calendar_) + QStringLiteral(", ")
            + QString::fromStdString(item.description) + QStringLiteral(", ")
            + fmt::euro(item.effect, fmt::SignDisplay::always);
    case Qt::AccessibleDescriptionRole:
        return item.deletable ? appText("Elimina") : QString();
    case dateTextRole:
        return fmt::abbreviatedDate(item.date, calendar_);
    case effectTextRole:
        return fmt::euro(item.effect, fmt::SignDisplay::always);
    case deletableRole:
        return item.deletable;
    default:
        return {};
    }
}

} // namespace orvanta::ui
