#include "app/ui/people/shared_history_model.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "core/ledger.h"
#include "core/shared_balances.h"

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
    std::vector<SharedHistoryItem> history = sharedHistory(book, personID);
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
