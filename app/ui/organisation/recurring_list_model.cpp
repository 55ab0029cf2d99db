/*
 * Feeds the ledger's recurring rules to a list view as a flat, one-column model. A revision change
 * in the ledger model queues a refresh, which hands the rules to setRows() only if the revision
 * differs from the one shown. Row texts are not stored: data() builds them at each call from the
 * rule, the ledger and the current time.
 */
#include "app/ui/organisation/recurring_list_model.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/organisation/recurring_subtitle.h"

namespace orvanta::ui {

RecurringListModel::RecurringListModel(LedgerViewModel& model, QObject* parent)
    : KeyedRows<RecurringRule>(parent)
    , model_(model)
{
    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &RecurringListModel::scheduleRefresh);
    refreshNow();
}

int RecurringListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant RecurringListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RecurringRule& rule = ruleAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const std::optional<TransactionCategory> category = model_.category(rule.categoryID);
        const QString name = category ? QString::fromStdString(category->name) : appText("Senza categoria");
        return name + QStringLiteral(", ") + recurringSubtitle(rule, model_.ledger(), model_.now(), model_.calendar())
            + QStringLiteral(", ") + fmt::euro(signedRuleAmount(rule), fmt::SignDisplay::always);
    }
    case idRole:
        return QString::fromStdString(rule.id.toString());
    default:
        return {};
    }
}

int RecurringListModel::rowOf(const Uuid& id) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (ruleAt(i).id == id)
            return i;
    return -1;
}

void RecurringListModel::scheduleRefresh()
{
    // Several revision changes in one turn of the event loop end in a single refresh.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &RecurringListModel::refreshNow, Qt::QueuedConnection);
}

void RecurringListModel::refreshNow()
{
    pending_ = false;
    // A queued refresh that comes after a direct refreshNow() stops here, so the views get no
    // needless row signals.
    if (shownRevision_ == model_.ledgerRevision())
        return;
    // Noted before setRows(), so a slot that calls refreshNow() while the rows change returns at
    // the check above.
    shownRevision_ = model_.ledgerRevision();
    setRows(model_.ledger().recurringRules);
}

} // namespace orvanta::ui
