#include "app/ui/movements/transaction_list_model.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/widgets/plain_text.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace orvanta::ui {

namespace {

// Marks the longest run of values that keeps increasing (not necessarily adjacent): those rows can stay
// where they are; the others changed place. O(n log n).
std::vector<bool> longestIncreasing(const std::vector<int>& values)
{
    std::vector<int> tails; // index into values of the smallest tail of each length
    std::vector<int> previous(values.size(), -1);
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        const auto place = std::lower_bound(
            tails.begin(), tails.end(), values[i], [&](int index, int value) { return values[index] < value; });
        if (place != tails.begin())
            previous[i] = *(place - 1);
        if (place == tails.end())
            tails.push_back(i);
        else
            *place = i;
    }
    std::vector<bool> kept(values.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i])
        kept[i] = true;
    return kept;
}

} // namespace

TransactionListModel::TransactionListModel(LedgerViewModel& model, QObject* parent)
    : QAbstractTableModel(parent)
    , model_(model)
{
    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::selectedMonthChanged,
             &LedgerViewModel::selectedAccountIDChanged})
        connect(&model_, signal, this, &TransactionListModel::scheduleRefresh);
    shownRevision_ = model_.ledgerRevision();
    snapshot_ = std::make_shared<const std::vector<Transaction>>(model_.monthTransactions());
    rows_.reserve(snapshot_->size());
    for (const Transaction& t : *snapshot_)
        rows_.push_back(&t);
}

int TransactionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TransactionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant TransactionListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Transaction& t = transactionAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(t, index.column());
    case Qt::ToolTipRole:
        if (index.column() == noteColumn && t.recurringRuleID)
            return plainToolTip(appText("Movimento ricorrente"));
        if (index.column() == attachmentsColumn && !t.attachments.empty())
            return plainToolTip(appText("%lld allegati", {static_cast<long long>(t.attachments.size())}));
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == amountColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case idRole:
        return QString::fromStdString(t.id.toString());
    default:
        return {};
    }
}

QString TransactionListModel::cellText(const Transaction& t, int column) const
{
    switch (column) {
    case dateColumn:
        return fmt::dayMonth(t.date, model_.calendar());
    case categoryColumn: {
        if (t.isTransfer())
            return model_.accountCaption(t);
        const TransactionCategory* category = model_.category(t);
        return category ? QString::fromStdString(category->name) : appText("Senza categoria");
    }
    case noteColumn:
        return QString::fromStdString(t.note);
    case accountColumn: {
        const std::optional<Account> account = model_.ledger().account(t.accountID);
        return account ? QString::fromStdString(account->name) : QString();
    }
    case attachmentsColumn:
        return t.attachments.empty() ? QString() : appText("%lld", {static_cast<long long>(t.attachments.size())});
    case amountColumn:
        return t.isTransfer() ? fmt::euro(t.amount) : fmt::euro(t.signedAmount(), fmt::SignDisplay::always);
    default:
        return {};
    }
}

QVariant TransactionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case dateColumn:
            return appText("Data");
        case categoryColumn:
            return appText("Categoria");
        case noteColumn:
            return appText("Nota");
        case accountColumn:
            return appText("Conto");
        case amountColumn:
            return appText("Importo");
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && section == attachmentsColumn)
        return icons::symbolIcon(QStringLiteral("paperclip"));
    if (role == Qt::TextAlignmentRole && section == amountColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

int TransactionListModel::rowOf(const Uuid& id) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const Transaction* t) { return t->id == id; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

void TransactionListModel::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &TransactionListModel::refreshNow, Qt::QueuedConnection);
}

void TransactionListModel::refreshNow()
{
    pending_ = false;
    const bool bookChanged = shownRevision_ != model_.ledgerRevision();
    shownRevision_ = model_.ledgerRevision();
    apply(std::make_shared<const std::vector<Transaction>>(model_.monthTransactions()));
    // Category and account names live outside the rows: a renamed category repaints its rows.
    if (bookChanged && !rows_.empty())
        Q_EMIT dataChanged(index(0, categoryColumn), index(rowCount() - 1, accountColumn));
    Q_EMIT refreshed();
}

void TransactionListModel::apply(std::shared_ptr<const std::vector<Transaction>> next)
{
    // The rows point into the old snapshot until each is matched: keep it alive meanwhile.
    const std::shared_ptr<const std::vector<Transaction>> previous = std::move(snapshot_);
    snapshot_ = std::move(next);
    removeRowsNotKept(*snapshot_);
    insertAndUpdateRows(*snapshot_);
}

void TransactionListModel::removeRowsNotKept(const std::vector<Transaction>& next)
{
    std::unordered_map<Uuid, int> nextIndex;
    nextIndex.reserve(next.size());
    for (int i = 0; i < static_cast<int>(next.size()); ++i)
        nextIndex.emplace(next[static_cast<std::size_t>(i)].id, i);

    // The place in the new order of every row that stays; a row that leaves gets -1.
    std::vector<int> target(rows_.size(), -1);
    std::vector<int> stayingTargets;
    std::vector<std::size_t> stayingRows;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        if (const auto found = nextIndex.find(rows_[r]->id); found != nextIndex.end()) {
            stayingTargets.push_back(found->second);
            stayingRows.push_back(r);
        }
    }
    const std::vector<bool> inOrder = longestIncreasing(stayingTargets);
    for (std::size_t k = 0; k < stayingRows.size(); ++k)
        if (inOrder[k])
            target[stayingRows[k]] = stayingTargets[k];

    // Back to front, so the rows still to look at keep their numbers.
    for (int r = static_cast<int>(rows_.size()) - 1; r >= 0;) {
        if (target[static_cast<std::size_t>(r)] >= 0) {
            --r;
            continue;
        }
        const int last = r;
        while (r > 0 && target[static_cast<std::size_t>(r - 1)] < 0)
            --r;
        beginRemoveRows({}, r, last);
        rows_.erase(rows_.begin() + r, rows_.begin() + last + 1);
        endRemoveRows();
        --r;
    }
}

void TransactionListModel::insertAndUpdateRows(const std::vector<Transaction>& next)
{
    std::unordered_set<Uuid> present;
    present.reserve(rows_.size());
    for (const Transaction* t : rows_)
        present.insert(t->id);

    int changedFirst = -1;
    const auto flushChanged = [&](int end) {
        if (changedFirst >= 0)
            Q_EMIT dataChanged(index(changedFirst, 0), index(end - 1, columnTotal - 1));
        changedFirst = -1;
    };
    std::size_t i = 0;
    int row = 0;
    while (i < next.size()) {
        if (row < static_cast<int>(rows_.size()) && rows_[static_cast<std::size_t>(row)]->id == next[i].id) {
            const Transaction*& shown = rows_[static_cast<std::size_t>(row)];
            const bool differs = !(*shown == next[i]);
            shown = &next[i];
            if (differs && changedFirst < 0)
                changedFirst = row;
            else if (!differs)
                flushChanged(row);
            ++i;
            ++row;
            continue;
        }
        flushChanged(row);
        std::size_t count = 1;
        while (i + count < next.size() && !present.contains(next[i + count].id))
            ++count;
        beginInsertRows({}, row, row + static_cast<int>(count) - 1);
        std::vector<const Transaction*> added;
        added.reserve(count);
        for (std::size_t k = 0; k < count; ++k)
            added.push_back(&next[i + k]);
        rows_.insert(rows_.begin() + row, added.begin(), added.end());
        endInsertRows();
        i += count;
        row += static_cast<int>(count);
    }
    flushChanged(row);
    Q_ASSERT(rows_.size() == next.size());
}

} // namespace orvanta::ui
