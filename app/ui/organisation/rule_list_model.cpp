/*
 * Serves the ledger's rules to a view from the rows held by KeyedRows. A change signal merely
 * queues refreshNow(), so several changes in one turn of the event loop cost one refresh, and a
 * comparison of revisions skips a refresh already done by a direct call. Category names are not
 * copied: data() looks them up in the model when asked.
 */
#include "app/ui/organisation/rule_list_model.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"

namespace orvanta::ui {

RuleListModel::RuleListModel(LedgerViewModel& model, QObject* parent)
    : KeyedRows<CategoryRule>(parent)
    , model_(model)
{
    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &RuleListModel::scheduleRefresh);
    refreshNow();
}

int RuleListModel::columnCount(const QModelIndex& parent) const
{
    // A valid parent is a rule's row, and rows have no children.
    return parent.isValid() ? 0 : 1;
}

QVariant RuleListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CategoryRule& rule = ruleAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const std::optional<TransactionCategory> category = model_.category(rule.categoryID);
        const QString name = category ? QString::fromStdString(category->name) : appText("Senza categoria");
        return appText("«%@», %@", {textArg(QString::fromStdString(rule.pattern)), textArg(name)});
    }
    case idRole:
        return QString::fromStdString(rule.id.toString());
    default:
        return {};
    }
}

int RuleListModel::rowOf(const Uuid& id) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (ruleAt(i).id == id)
            return i;
    return -1;
}

void RuleListModel::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &RuleListModel::refreshNow, Qt::QueuedConnection);
}

void RuleListModel::refreshNow()
{
    // Cleared before the revision check, so that a refresh with nothing to do still lets the next
    // change queue a new one.
    pending_ = false;
    if (shownRevision_ == model_.ledgerRevision())
        return;
    shownRevision_ = model_.ledgerRevision();
    setRows(model_.ledger().categoryRules);
}

} // namespace orvanta::ui
