#pragma once
// The search screen for one identity (the plain page, or one saved search): the criteria, the totals
// line and the results, which are the model's memoised search for the working filter, brought up to
// date once per turn after a change of the book. A change of the criteria on a large book is searched on
// a worker: the keystroke is echoed at once, the rows shown stay until the newest criteria's answer
// replaces them, and an answer a newer change made moot is dropped. Opening the screen on a large book
// searches on the worker too, unless the model's memo holds the answer. The selection is a set of movement
// ids: rows that leave the results stay chosen and are selected again when they come back.
//
// The "Azioni" menu saves the criteria as a new saved search (through the naming prompt), updates or
// deletes the saved search shown, and exports the results to CSV. A refused name goes to the main
// window's alert.

#include "core/saved_search.h"
#include "core/search.h"
#include "core/transaction.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QItemSelection;
class QMenu;
class QStackedLayout;

namespace orvanta {
class LatestJob;
class LedgerViewModel;
}

namespace orvanta::ui {

class EmptyStateView;
class ResultTotals;
class SearchFilterBar;
class SearchNameDialog;
class SearchResultsModel;
class SearchResultsView;

class SearchContent : public QWidget {
    Q_OBJECT
public:
    SearchContent(LedgerViewModel& model, std::optional<SavedSearch> savedSearch, QWidget* parent = nullptr);
    // Around a criteria block built ahead for this book (it takes it over), or a new one when none.
    SearchContent(LedgerViewModel& model, std::optional<SavedSearch> savedSearch, SearchFilterBar* filters,
        QWidget* parent = nullptr);

    // Discards every piece of view state (criteria, bound texts, the naming prompt and its name, the
    // selection, the scroll position) and seeds it again for `savedSearch`, or the default criteria:
    // the screen as a new one for that identity would open.
    void reseed(std::optional<SavedSearch> savedSearch);

    // The saved search shown, as the book holds it now (its name may have changed); none on the plain page.
    std::optional<SavedSearch> savedSearch() const;
    const std::optional<Uuid>& savedSearchID() const { return savedSearchID_; }
    const TransactionFilter& filter() const;
    const std::set<Uuid>& selection() const { return selection_; }
    const QString& pendingName() const { return name_; }

    // Brings the results up to date now instead of at the next turn (tests and benchmarks); a search
    // in flight is dropped.
    void refreshNow();
    // Whether a search of the criteria is running on the worker.
    bool isSearching() const;
    // Books of this many movements or more are searched on the worker after a change of the criteria.
    static constexpr std::size_t backgroundSearchThreshold = 5000;

    // The menu's entries.
    void openNamingPrompt();
    void saveAsNew();
    void updateSavedSearch();
    void deleteSavedSearch();
    void exportResults();

    SearchFilterBar* filters() const { return filters_; }
    ResultTotals* totals() const { return totals_; }
    SearchResultsModel* results() const { return rows_; }
    SearchResultsView* resultsView() const { return table_; }
    EmptyStateView* noResults() const { return noResults_; }
    QMenu* actionsMenu() const { return actions_; }
    SearchNameDialog* namingPrompt() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void criteriaChanged();
    // The screen opened or seeded again: a small book or one the model's memo holds the answer for is
    // searched at once; a large one on the worker, so the screen paints before its rows come.
    void searchOnOpening();
    // The criteria searched on the worker while the rows shown stay; the answer is kept in the model's
    // memo too, for the next opening.
    void searchInBackground();
    void showFound(std::shared_ptr<const FoundTransactions> found);
    void rebuildActions();
    void saveNew();
    void trackSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void restoreSelection();

    LedgerViewModel& model_;
    std::optional<Uuid> savedSearchID_;
    std::optional<SavedSearch> seededSearch_;
    QString name_;
    std::set<Uuid> selection_;
    std::shared_ptr<const FoundTransactions> shown_;
    TransactionFilter shownFilter_;
    SearchFilterBar* filters_;
    ResultTotals* totals_;
    SearchResultsModel* rows_;
    SearchResultsView* table_;
    EmptyStateView* noResults_;
    QStackedLayout* stack_;
    QMenu* actions_;
    QPointer<SearchNameDialog> prompt_;
    LatestJob* search_;
    bool pending_ = false;
    // A hidden screen only notes a change of the book, and catches up when shown.
    bool staleBook_ = false;
    bool applyingRows_ = false;
};

} // namespace orvanta::ui
