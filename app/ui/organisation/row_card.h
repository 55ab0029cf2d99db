#pragma once
// A card of rows with one widget per item of a list (accounts, categories, budgets), kept by the item's
// id: when the book changes, a row already shown keeps its widget, with its focus and what is typed in
// it; the rows are laid out in the order given with a divider between two, Tab goes through them in that
// order, and the rows of ids no longer given leave the card. Where the keyboard goes when the row holding
// it leaves is the page's list to say (RowList), which may span several cards.

#include "app/ui/widgets/card_frame.h"
#include "app/ui/widgets/focus_keeping.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace orvanta::ui {

class RowCard : public CardFrame {
    Q_OBJECT
public:
    // `verticalInset` above the first row and below the last; dividers start `dividerInset` from the
    // leading edge, under the rows' text.
    RowCard(qreal cornerRadius, int verticalInset, int dividerInset, QWidget* parent = nullptr);

    QWidget* row(const std::string& id) const;
    template <typename Row> Row* rowAs(const std::string& id) const { return static_cast<Row*>(row(id)); }
    const std::map<std::string, QWidget*>& rows() const { return rows_; }
    // Row ids, top to bottom.
    const std::vector<std::string>& ids() const { return ids_; }
    // The rows shown, top to bottom.
    std::vector<QWidget*> shownRows() const;
    // Whether arranging `ids` would take a row shown now out of the card.
    bool drops(const std::vector<std::string>& ids) const;

    // A new row for an id the card does not show yet; the card takes it.
    void addRow(const std::string& id, QWidget* row);
    // Shows the rows of `ids`, each added before, in that order; the rows of other ids are removed.
    void arrange(std::vector<std::string> ids);

private:
    QVBoxLayout* layout_;
    int dividerInset_;
    std::map<std::string, QWidget*> rows_;
    std::vector<std::string> ids_;
    std::vector<QWidget*> dividers_;
};

// Arranges cards anew (`arrange`) through the page's list of their rows when a row leaves (`dropping`),
// so the keyboard goes by the list's rule. Otherwise the focus is left alone: taken off a budget field
// being typed in, even for a moment, it would commit what is typed.
template <typename Arrange> void arrangeRows(RowList& list, bool dropping, Arrange&& arrange)
{
    if (dropping)
        list.change(std::forward<Arrange>(arrange));
    else
        arrange();
}

} // namespace orvanta::ui
