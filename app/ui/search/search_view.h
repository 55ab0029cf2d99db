#pragma once
// The search page of the main window, for the page "Cerca" and for every saved search (the shell keeps
// this one page, also while another page is shown). Its screen belongs to one identity: the plain page,
// or one saved search's id. Moving to another identity, or coming back from another page, discards the
// screen's state and seeds it again from the saved search's criteria (or the default ones); while the
// identity stays, also after the saved search is updated, the working criteria stay as the user left
// them.

#include "core/uuid.h"

#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SearchContent;
class SearchFilterBar;

class SearchView : public QWidget {
    Q_OBJECT
public:
    explicit SearchView(LedgerViewModel& model, QWidget* parent = nullptr);
    // Around a criteria block built ahead for this book (a turn before, say), which it takes over.
    SearchView(LedgerViewModel& model, SearchFilterBar* filters, QWidget* parent = nullptr);

    SearchContent* content() const { return content_; }
    // Another page takes this one's place: the next showing seeds the screen again, as a new page would.
    void startAfresh() { away_ = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Seeds the screen again when the sidebar's selection names another identity or comes back.
    void follow();

    LedgerViewModel& model_;
    QVBoxLayout* layout_;
    SearchContent* content_ = nullptr;
    // Built ahead, for the first screen.
    SearchFilterBar* prebuilt_ = nullptr;
    std::optional<Uuid> identity_;
    // Another page was shown since the screen was seeded.
    bool away_ = false;
};

} // namespace orvanta::ui
