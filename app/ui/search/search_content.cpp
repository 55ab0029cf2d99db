#include "app/ui/search/search_content.h"

#include "app/model/app_texts.h"
#include "app/model/latest_job.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/search/actions_menu_button.h"
#include "app/ui/search/menu_names.h"
#include "app/ui/search/result_totals.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_name_dialog.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/search/search_results_view.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/focus_keeping.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta::ui {

SearchContent::SearchContent(LedgerViewModel& model, std::optional<SavedSearch> savedSearch, QWidget* parent)
    : SearchContent(model, std::move(savedSearch), nullptr, parent)
{ }

SearchContent::SearchContent(
    LedgerViewModel& model, std::optional<SavedSearch> savedSearch, SearchFilterBar* filters, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , filters_(filters ? filters : new SearchFilterBar(model))
    , totals_(new ResultTotals)
    , rows_(new SearchResultsModel(model, this))
    , table_(new SearchResultsView(*rows_))
    , noResults_(new EmptyStateView(QStringLiteral("magnifyingglass"), appText("Nessun risultato"), QString()))
    , stack_(new QStackedLayout)
    , actions_(new QMenu(this))
    , search_(new LatestJob(this))
{
    setObjectName(QStringLiteral("searchContent"));
    if (savedSearch) {
        savedSearchID_ = savedSearch->id;
        name_ = QString::fromStdString(savedSearch->name);
        filters_->seed(savedSearch->filter);
    }
    seededSearch_ = std::move(savedSearch);
    shownFilter_ = filter();
    noResults_->setObjectName(QStringLiteral("noResults"));
    actions_->setObjectName(QStringLiteral("searchActionsMenu"));
    filters_->actionsButton()->setMenu(actions_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addWidget(filters_);
    column->addWidget(totals_);
    column->addLayout(stack_, 1);
    // Into the stack once it is in this widget: the stack shows its first page at once, and a page
    // without a parent would open as a window of its own.
    stack_->addWidget(table_);
    stack_->addWidget(noResults_);
    // The results keep the keyboard on the row now at the place of one gone; emptied, they hand it to the
    // page's next control rather than to the placeholder, which takes no keys.
    takeTabStopWhileFilled(*table_, *this);

    connect(filters_, &SearchFilterBar::filterChanged, this, &SearchContent::criteriaChanged);
    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, [this] {
        if (isVisible())
            scheduleRefresh();
        else
            staleBook_ = true;
    });
    connect(&model_, &LedgerViewModel::ledgerChanged, this, [this] {
        if (!isVisible()) {
            staleBook_ = true;
            return;
        }
        filters_->refreshBook();
        rebuildActions();
    });
    connect(table_, &SearchResultsView::openRequested, this, [this](const Uuid& id) { model_.editTransaction(id); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SearchContent::trackSelection);
    rebuildActions();
    searchOnOpening();
}

void SearchContent::reseed(std::optional<SavedSearch> savedSearch)
{
    if (prompt_) {
        // The prompt belongs to the criteria being discarded; what it holds is not kept.
        SearchNameDialog* prompt = prompt_;
        prompt_ = nullptr;
        prompt->disconnect(this);
        if (prompt->isVisible())
            prompt->reject();
    }
    savedSearchID_.reset();
    name_.clear();
    if (savedSearch) {
        savedSearchID_ = savedSearch->id;
        name_ = QString::fromStdString(savedSearch->name);
    }
    filters_->seed(savedSearch ? savedSearch->filter : TransactionFilter {});
    seededSearch_ = std::move(savedSearch);
    selection_.clear();
    applyingRows_ = true;
    table_->selectionModel()->clear();
    applyingRows_ = false;
    staleBook_ = false;
    rebuildActions();
    searchOnOpening();
    table_->scrollToTop();
}

void SearchContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!staleBook_)
        return;
    // On the next turn: a screen shown to be seeded again has no book to catch up with by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!staleBook_)
                return;
            staleBook_ = false;
            filters_->refreshBook();
            rebuildActions();
            searchOnOpening();
        },
        Qt::QueuedConnection);
}

std::optional<SavedSearch> SearchContent::savedSearch() const
{
    if (!savedSearchID_)
        return std::nullopt;
    for (const SavedSearch& search : model_.ledger().savedSearches)
        if (search.id == *savedSearchID_)
            return search;
    return seededSearch_;
}

const TransactionFilter& SearchContent::filter() const
{
    return filters_->filter();
}

void SearchContent::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &SearchContent::refreshNow, Qt::QueuedConnection);
}

bool SearchContent::isSearching() const
{
    return search_->isRunning();
}

void SearchContent::criteriaChanged()
{
    if (model_.ledger().transactions.size() < backgroundSearchThreshold)
        scheduleRefresh();
    else
        searchInBackground();
}

void SearchContent::searchOnOpening()
{
    if (model_.ledger().transactions.size() < backgroundSearchThreshold || model_.memoisedSearch(filter()))
        refreshNow();
    else
        searchInBackground();
}

void SearchContent::searchInBackground()
{
    // Everything the worker reads is its own copy; the book's blocks are shared, never changed in place.
    const Instant at = model_.now();
    search_->start<std::shared_ptr<const FoundTransactions>>(
        [book = model_.ledger(), filter = filter(), at, calendar = model_.calendar()](
            std::stop_token stop) -> std::shared_ptr<const FoundTransactions> {
            // A newer keystroke stops this search part-way: its answer would be dropped anyway.
            std::optional<FoundTransactions> found = findTransactions(book, filter, at, calendar, stop);
            return found ? std::make_shared<const FoundTransactions>(std::move(*found)) : nullptr;
        },
        [this, revision = model_.ledgerRevision(), filter = filter(), at](
            std::shared_ptr<const FoundTransactions> found) {
            if (!found)
                return;
            // The memo takes it only while the book is the one searched; a hidden screen may still show an
            // older book's list, and catches up when shown.
            model_.keepSearch(revision, filter, at, found);
            showFound(std::move(found));
        });
}

void SearchContent::refreshNow()
{
    pending_ = false;
    // The book changed or the caller wants the answer now: a search in flight would answer for less.
    search_->cancel();
    showFound(model_.searchSnapshot(filter()));
}

void SearchContent::showFound(std::shared_ptr<const FoundTransactions> found)
{
    if (found != shown_) {
        applyingRows_ = true;
        // Other criteria make another list: matching it row by row against the old one would cost more
        // than it keeps. A change of the book under the same criteria keeps the rows still found in place.
        if (shown_ && filter() == shownFilter_) {
            rows_->setRows(found);
            rows_->refreshCategories();
        } else {
            // Another list: it starts at its top, not at the place of the last one's current row.
            table_->selectionModel()->clearCurrentIndex();
            rows_->resetRows(found);
        }
        shownFilter_ = filter();
        applyingRows_ = false;
        restoreSelection();
        // The totals are summed once per list, not per repaint.
        totals_->setResults(*found);
        shown_ = std::move(found);
    } else {
        // The same list after a change of the book: a category may have been renamed.
        rows_->refreshCategories();
    }
    const QString text = QString::fromStdString(filter().text).trimmed();
    noResults_->setTitle(
        text.isEmpty() ? appText("Nessun risultato") : appText("Nessun risultato per «%@»", {textArg(text)}));
    noResults_->setDescription(
        appText("Nessun movimento corrisponde alla ricerca. Prova con altre parole o altri filtri."));
    stack_->setCurrentWidget(shown_->empty() ? static_cast<QWidget*>(noResults_) : table_);
    filters_->showResetFor(filter());
}

void SearchContent::trackSelection(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (applyingRows_)
        return;
    if (table_->lastChangeReplaced()) {
        // A plain click or arrow key chooses the rows now selected, and only those.
        selection_.clear();
        for (const QItemSelectionRange& range : table_->selectionModel()->selection())
            for (int row = range.top(); row <= range.bottom(); ++row)
                selection_.insert(rows_->row(row).id);
        return;
    }
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            selection_.erase(rows_->row(row).id);
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            selection_.insert(rows_->row(row).id);
}

void SearchContent::restoreSelection()
{
    QItemSelectionModel* chosen = table_->selectionModel();
    if (selection_.empty() && !chosen->hasSelection())
        return;
    QItemSelection rows;
    const int count = rows_->rowCount();
    const int last = SearchResultsModel::columnTotal - 1;
    for (int row = 0; row < count;) {
        if (!selection_.count(rows_->row(row).id)) {
            ++row;
            continue;
        }
        int end = row;
        while (end + 1 < count && selection_.count(rows_->row(end + 1).id))
            ++end;
        rows.select(rows_->index(row, 0), rows_->index(end, last));
        row = end + 1;
    }
    applyingRows_ = true;
    chosen->select(rows, QItemSelectionModel::ClearAndSelect);
    applyingRows_ = false;
}

void SearchContent::rebuildActions()
{
    actions_->clear();
    const auto add = [this](const QString& text, const char* name, void (SearchContent::*action)()) {
        QAction* item = actions_->addAction(text, this, action);
        item->setObjectName(QLatin1String(name));
        return item;
    };
    if (const std::optional<SavedSearch> shown = savedSearch()) {
        const QString name = QString::fromStdString(shown->name);
        QAction* update = add({}, "updateSearchAction", &SearchContent::updateSavedSearch);
        setMenuItemName(*actions_, *update, appText("Aggiorna «%@»", {textArg(elidedMenuName(*actions_, name))}), name);
        add(appText("Salva come nuova…"), "saveAsNewAction", &SearchContent::saveAsNew);
        actions_->addSeparator();
        add(appText("Elimina la ricerca"), "deleteSearchAction", &SearchContent::deleteSavedSearch);
        actions_->addSeparator();
    } else {
        add(appText("Salva la ricerca…"), "saveSearchAction", &SearchContent::openNamingPrompt);
        actions_->addSeparator();
    }
    add(appText("Esporta i risultati in CSV…"), "exportAction", &SearchContent::exportResults);
}

SearchNameDialog* SearchContent::namingPrompt() const
{
    return prompt_;
}

void SearchContent::openNamingPrompt()
{
    if (prompt_)
        return;
    prompt_ = new SearchNameDialog(name_, this);
    prompt_->setAttribute(Qt::WA_DeleteOnClose);
    connect(prompt_, &QDialog::finished, this, [this](int result) {
        name_ = prompt_->name();
        if (result == QDialog::Accepted)
            saveNew();
    });
    prompt_->open();
}

void SearchContent::saveAsNew()
{
    name_.clear();
    openNamingPrompt();
}

void SearchContent::saveNew()
{
    const SavedSearch search {Uuid::random(), name_.toStdString(), filter()};
    if (std::optional<QString> refusal = model_.saveSearch(search)) {
        model_.setErrorMessage(std::move(refusal));
        return;
    }
    model_.setSidebarSelection(SidebarItem::savedSearch(search.id));
}

void SearchContent::updateSavedSearch()
{
    const std::optional<SavedSearch> shown = savedSearch();
    if (!shown)
        return;
    const SavedSearch search {shown->id, shown->name, filter()};
    if (std::optional<QString> refusal = model_.saveSearch(search)) {
        model_.setErrorMessage(std::move(refusal));
        return;
    }
    model_.setSidebarSelection(SidebarItem::savedSearch(search.id));
}

void SearchContent::deleteSavedSearch()
{
    if (savedSearchID_)
        model_.deleteSavedSearch(*savedSearchID_);
}

void SearchContent::exportResults()
{
    const std::optional<SavedSearch> shown = savedSearch();
    const std::string title = shown ? shown->name : appText("ricerca").toStdString();
    model_.exportSearchCSV(model_.search(filter()), title);
}

} // namespace orvanta::ui
