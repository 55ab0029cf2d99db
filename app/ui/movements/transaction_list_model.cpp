/*
 * Turns the ledger model's movements of the shown month into rows and cell values. Its signals
 * reach scheduleRefresh, which queues one refreshNow or, while paused, marks the rows stale;
 * refreshNow takes a new snapshot, hands it to KeyedRows and emits refreshed. Cell texts are
 * worked out at each request: data goes to cellText, on which the spoken texts and tooltips build.
 * Category and account names are looked up at that moment, so a refresh must announce those
 * columns even when the rows themselves are equal.
 */
#include "app/ui/movements/transaction_list_model.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/amount_text.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

TransactionListModel::TransactionListModel(LedgerViewModel& model, QObject* parent)
    : KeyedRows<Transaction>(parent)
    , model_(model)
{
    // The braced list needs one pointer type, so the signals in it must share a signature; one
    // with other arguments needs its own connect.
    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::selectedMonthChanged,
             &LedgerViewModel::selectedAccountIDChanged})
        connect(&model_, signal, this, &TransactionListModel::scheduleRefresh);
    // Revision and month are noted along with the first rows. Left at their defaults, they would
    // make the first refresh look like a change of book and month.
    shownRevision_ = model_.ledgerRevision();
    shownMonth_ = model_.monthInterval().start;
    setRows(model_.monthTransactionsSnapshot());
}

int TransactionListModel::columnCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : columnTotal;
}

QVariant TransactionListModel::data(const QModelIndex& index, int role) const
{
    // Turns away an index that is invalid, out of range or of another model, so transactionAt gets
    // a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Transaction& t = transactionAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(t, index.column());
    case Qt::AccessibleTextRole:
        return spokenText(t, index.column());
    case Qt::AccessibleDescriptionRole:
        return index.column() == noteColumn && t.recurringRuleID ? appText("Movimento ricorrente") : QVariant();
    case Qt::ToolTipRole:
        return toolTip(t, index.column());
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
        // A transfer shows its accounts' caption in place of a category.
        if (t.isTransfer())
            return model_.accountCaption(t);
        const TransactionCategory* category = model_.category(t);
        return category ? QString::fromStdString(category->name) : appText("Senza categoria");
    }
    case noteColumn:
        return QString::fromUtf8(t.note.view());
    case accountColumn: {
        // An account the ledger does not find leaves the cell empty.
        const std::optional<Account> account = model_.ledger().account(t.accountID);
        return account ? QString::fromStdString(account->name) : QString();
    }
    case attachmentsColumn:
        return t.attachments().empty() ? QString()
                                       : QString::fromStdString(countText(static_cast<long long>(t.attachments().size())));
    case amountColumn:
        // Only movements that are not transfers ask for a sign on positive amounts too.
        return t.isTransfer() ? fmt::euro(t.amount) : fmt::euro(t.signedAmount(), fmt::SignDisplay::always);
    default:
        return {};
    }
}

QString TransactionListModel::spokenText(const Transaction& t, int column) const
{
    switch (column) {
    case noteColumn:
        // A recurring movement without a note still says what its symbol shows.
        return t.note.empty() && t.recurringRuleID ? appText("Movimento ricorrente") : cellText(t, column);
    case attachmentsColumn:
        return t.attachments().empty() ? QString()
                                       : appTextN("%lld allegato", "%lld allegati",
                                           static_cast<long long>(t.attachments().size()));
    case amountColumn:
        // Starts from the same amountLook that the delegate paints, so a change there reaches both
        // the spoken and the painted amount.
        return spokenAmount(amountLook(t, themePalette(), currentAppearance()));
    default:
        return cellText(t, column);
    }
}

QVariant TransactionListModel::toolTip(const Transaction& t, int column) const
{
    QStringList lines;
    switch (column) {
    case categoryColumn:
    case accountColumn:
        // The whole name, whatever the cell's width cut off.
        lines.append(cellText(t, column));
        break;
    case noteColumn:
        lines.append(cellText(t, column));
        if (t.recurringRuleID)
            lines.append(appText("Movimento ricorrente"));
        break;
    case attachmentsColumn:
    case amountColumn:
        lines.append(spokenText(t, column));
        break;
    default:
        break;
    }
    // Drops empty lines: a recurring movement without a note keeps only the recurring line, and a
    // plain one without a note ends up with no tooltip instead of an empty one.
    lines.removeAll(QString());
    if (lines.isEmpty())
        return {};
    return plainToolTip(lines.join(QLatin1Char('\n')));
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
    // This column has no title in the switch above; the symbol stands in for it.
    if (role == Qt::DecorationRole && section == attachmentsColumn)
        return icons::symbolIcon(QStringLiteral("paperclip"));
    if (role == Qt::TextAlignmentRole && section == amountColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

int TransactionListModel::rowOf(const Uuid& id) const
{
    // A linear search, so its cost grows with the month; avoid calling it for each row.
    for (int index = 0; index < rowCount(); ++index)
        if (row(index).id == id)
            return index;
    return -1;
}

void TransactionListModel::scheduleRefresh()
{
    // Nothing is queued while paused; setPaused(false) finds the mark and refreshes at once.
    if (paused_) {
        stale_ = true;
        return;
    }
    // One queued call serves all signals that arrive before it runs.
    if (pending_)
        return;
    pending_ = true;
    // Queued on this object, so Qt drops the call if the model is destroyed first.
    QMetaObject::invokeMethod(this, &TransactionListModel::refreshNow, Qt::QueuedConnection);
}

void TransactionListModel::setPaused(bool paused)
{
    paused_ = paused;
    if (!paused && stale_)
        refreshNow();
}

void TransactionListModel::refreshNow()
{
    // Cleared before the work, so a signal raised during the refresh queues another one instead of
    // being swallowed. After a direct call, a refresh already queued still runs.
    pending_ = false;
    stale_ = false;
    // Compared before shownRevision_ is overwritten on the next line; the other order would find
    // no change. The month below follows the same order.
    const bool bookChanged = shownRevision_ != model_.ledgerRevision();
    shownRevision_ = model_.ledgerRevision();
    const Instant month = model_.monthInterval().start;
    const bool otherMonth = month != shownMonth_;
    shownMonth_ = month;
    Snapshot rows = model_.monthTransactionsSnapshot();
    // Another month's movements share no id with the shown ones, so matching them by id could only end
    // in the reset that this gives at once, without hashing the month.
    if (otherMonth && rowCount() > 0 && rows && !rows->empty())
        resetRows(std::move(rows));
    else
        setRows(std::move(rows));
    // Category and account names live outside the rows: a renamed category repaints its rows.
    if (bookChanged && rowCount() > 0)
        Q_EMIT dataChanged(index(0, categoryColumn), index(rowCount() - 1, accountColumn));
    // Comes last, so listeners see the new rows, and it is sent even when no row differed.
    Q_EMIT refreshed();
}

} // namespace orvanta::ui
