#pragma once
// The trailing column of the main window: the sample-book banner while the sample book is shown, then
// the selected page. The banner is made with each book, hidden outside the sample book, so that it comes
// before every page in the Tab order as it stands above them. Changing the page throws the previous page
// away; coming back makes it anew, except for the pages kept while away (movements, charts, search), which
// are hidden, set aside with nothing the user left on them, and shown again. Pages made by one screen (the
// search page and every saved search) share it, and it follows the selection itself. Another book
// rebuilds everything.
//
// The search page is built once the window has been idle a moment after a book is shown, and kept as
// if visited: building it and searching a large book cost a few frames that its first visit no longer
// waits for. It is built over two turns of the loop (the criteria block, then the rest), so that
// neither holds the window for a frame.

#include "app/model/sidebar_item.h"
#include "app/ui/shell/page_table.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

class QTimer;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class DemoBanner;
class SearchFilterBar;

class DetailColumn : public QWidget {
    Q_OBJECT
public:
    explicit DetailColumn(QWidget* parent = nullptr);
    ~DetailColumn() override;

    // Deletes the pages of the previous book at once (they hold it) and shows this one's.
    void setModel(LedgerViewModel* model);
    // How long after a book is shown the search page is built ahead of its first visit.
    static constexpr int searchPreparedAfterMs = 500;
    QWidget* page() const { return page_; }
    // The sample-book banner while it is shown, else none.
    DemoBanner* banner() const;

Q_SIGNALS:
    // The title may have changed (another page, a saved search renamed or gone).
    void titleChanged();
    // The page had the keyboard when the page shown changed (a link or a menu entry of its own switched
    // it, or another book opened): the page shown now may take it, as a page chosen in the sidebar does.
    void pageSwitchedWithKeyboard();

private:
    void showPage();
    void showBanner();
    void clear();
    void prepareSearchPage();
    void dropPreparedFilters();
    // The page kept for that kind of screen, or the end of the kept pages.
    std::vector<std::pair<PageFactory, QWidget*>>::iterator keptPage(PageFactory factory);
    // Hides a widget and deletes it on the next turn of the loop: the click that led here may still be
    // running inside it.
    void retire(QWidget* widget);

    QVBoxLayout* layout_;
    QPointer<LedgerViewModel> model_;
    std::vector<QMetaObject::Connection> connections_;
    DemoBanner* banner_ = nullptr;
    QWidget* page_ = nullptr;
    // Pages kept, hidden and out of the window, while another is shown: one per kind of screen.
    std::vector<std::pair<PageFactory, QWidget*>> kept_;
    std::vector<QPointer<QWidget>> retired_;
    QTimer* prepare_;
    // The search page's criteria block, built a turn ahead of the page, for the book at that revision.
    SearchFilterBar* preparedFilters_ = nullptr;
    std::int64_t preparedRevision_ = -1;
    SidebarItem::Page pageKind_ = SidebarItem::Page::transactions;
};

} // namespace orvanta::ui
