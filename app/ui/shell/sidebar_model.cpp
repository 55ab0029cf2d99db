/*
 * Turns a fixed table of page groups and the open book's saved searches into one flat list, where
 * a position in rows_ is the row number. setModel() replaces everything at once. After that, the
 * book's signals only start one of two timers: rebuild_ leads to rebuildRows() and recount_ to
 * recountAlerts(). Each compares its fresh result with the one held and notifies the views only
 * when they differ.
 */
#include "app/ui/shell/sidebar_model.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/shell/sidebar_tint.h"
#include "app/ui/theme/named_colors.h"

#include <array>
#include <initializer_list>

namespace orvanta::ui {

namespace {

using Page = SidebarItem::Page;

struct Section {
    const char* header; // none for the first group
    std::initializer_list<Page> pages;
};

// The order here is the order on screen. Headers are keys that makeRows() passes through appText()
// whenever it builds the rows.
const std::array<Section, 4>& sections()
{
    static const std::array<Section, 4> all {{
        {nullptr, {Page::transactions, Page::charts, Page::alerts, Page::search}},
        {"Pianifica", {Page::budgets, Page::goals, Page::recurring, Page::scenarios}},
        {"Conti e patrimonio", {Page::accounts, Page::wealth, Page::subscriptions, Page::shared}},
        {"Organizza", {Page::categories, Page::rules, Page::work}},
    }};
    return all;
}

} // namespace

SidebarModel::SidebarModel(QObject* parent)
    : QAbstractListModel(parent)
{
    // Starting a running timer restarts it, so fifty signals in one turn end in a single timeout.
    recount_.setSingleShot(true);
    recount_.setInterval(0);
    connect(&recount_, &QTimer::timeout, this, &SidebarModel::recountAlerts);
    rebuild_.setSingleShot(true);
    rebuild_.setInterval(0);
    connect(&rebuild_, &QTimer::timeout, this, &SidebarModel::rebuildRows);
}

QString SidebarModel::savedSearchSymbol()
{
    return QStringLiteral("line.3.horizontal.decrease.circle");
}

void SidebarModel::setModel(LedgerViewModel* model)
{
    // The receivers are this model's own timers, which outlive a switch of book, so the old book's
    // connections must be cut by hand. Stopping the timers drops the work it had already asked
    // for.
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    recount_.stop();
    rebuild_.stop();
    beginResetModel();
    // makeRows() reads model_, so the pointer changes first. Rows and count change inside the
    // reset, so views do not see a mix of two books.
    model_ = model;
    rows_ = makeRows();
    alertCount_ = 0;
    endResetModel();
    if (!model)
        return;
    connections_.push_back(connect(model, &LedgerViewModel::ledgerChanged, &rebuild_, qOverload<>(&QTimer::start)));
    for (auto signal : {&LedgerViewModel::ledgerRevisionChanged, &LedgerViewModel::alertSettingsChanged,
             &LedgerViewModel::isDemoChanged})
        connections_.push_back(connect(model, signal, &recount_, qOverload<>(&QTimer::start)));
    // Counted at once rather than through the timer, so the number is right when setModel()
    // returns.
    recountAlerts();
}

// Gives no rows without a book, also when the book was destroyed and the QPointer became null.
// With two saved searches, the search page is row 3, the searches are rows 4 and 5, and the first
// header is row 6.
std::vector<SidebarModel::Row> SidebarModel::makeRows() const
{
    std::vector<Row> rows;
    if (!model_)
        return rows;
    for (const Section& section : sections()) {
        if (section.header)
            rows.push_back({RowKind::header, SidebarItem(), appText(section.header)});
        for (const Page page : section.pages) {
            rows.push_back({RowKind::page, SidebarItem(page), SidebarItem(page).titleAndSymbol().title});
            if (page != Page::search)
                continue;
            for (const SavedSearch& search : model_->ledger().savedSearches)
                rows.push_back(
                    {RowKind::savedSearch, SidebarItem::savedSearch(search.id), QString::fromStdString(search.name)});
        }
    }
    return rows;
}

void SidebarModel::rebuildRows()
{
    std::vector<Row> rows = makeRows();
    // A reset makes views drop their selection and current row, so it is kept for real
    // differences. Titles take part in the comparison, so a renamed search counts as one.
    if (rows == rows_)
        return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void SidebarModel::recountAlerts()
{
    const int count = model_ ? static_cast<int>(model_->alerts().size()) : 0;
    if (count == alertCount_)
        return;
    alertCount_ = count;
    // There is no alerts row while the list is empty. The roles named are those derived from the
    // count; a reset is not needed, as no row moves.
    if (const std::optional<int> alerts = row(SidebarItem(Page::alerts))) {
        const QModelIndex changed = index(*alerts);
        Q_EMIT dataChanged(changed, changed, {BadgeRole, Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole});
    }
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    // Refuses an index of another model or one out of range, which keeps the access to rows_
    // within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const bool isAlerts = row.kind == RowKind::page && row.item.page() == Page::alerts;
    switch (role) {
    case Qt::DisplayRole:
        return row.title;
    case Qt::AccessibleTextRole:
        // What the row shows, the badge's number included.
        if (isAlerts && alertCount_ > 0)
            return row.title + QLatin1Char(' ') + QString::fromStdString(countText(alertCount_));
        return row.title;
    case Qt::AccessibleDescriptionRole:
        if (isAlerts && alertCount_ > 0)
            return appText("Avvisi attivi: %lld", {countArg(static_cast<long long>(alertCount_))});
        return {};
    case KindRole:
        return static_cast<int>(row.kind);
    case SymbolRole:
        if (row.kind == RowKind::page)
            return row.item.titleAndSymbol().symbol;
        if (row.kind == RowKind::savedSearch)
            return savedSearchSymbol();
        return {};
    case TintRole:
        if (row.kind == RowKind::page)
            return sidebarTintColor(row.item.titleAndSymbol().tint);
        return namedColor(NamedColor::gray);
    case BadgeRole:
        return isAlerts ? alertCount_ : 0;
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const
{
    // Validity is tested first because kind() does not check its row. Without flags a header can
    // be neither selected nor made current.
    if (!index.isValid() || kind(index.row()) == RowKind::header)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

std::optional<int> SidebarModel::row(const SidebarItem& item) const
{
    // Headers hold a default SidebarItem, which must not be mistaken for a page that compares
    // equal to it.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].kind != RowKind::header && rows_[i].item == item)
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace orvanta::ui
