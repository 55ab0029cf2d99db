#pragma once
// The category menu of the search filters: "Tutte le categorie", then a checkable item per expense
// category and per income category of the book, in the book's order. The button reads "Tutte le
// categorie" while none is chosen and "Categorie: N" otherwise; an empty choice means every category.

#include "app/ui/widgets/menu_button.h"

#include <set>
#include <string>

namespace orvanta {
class Ledger;
}

namespace orvanta::ui {

class CategoryFilterButton : public MenuButton {
    Q_OBJECT
public:
    explicit CategoryFilterButton(QWidget* parent = nullptr);

    // Lists the book's categories again, checked as `chosen` says.
    void setCategories(const Ledger& book, const std::set<std::string>& chosen);
    const std::set<std::string>& chosen() const { return chosen_; }

    // The checkable item of a category, or none.
    QAction* action(const std::string& categoryID) const;
    QAction* allAction() const { return all_; }

Q_SIGNALS:
    // The user changed the choice.
    void chosenChanged(const std::set<std::string>& chosen);

private:
    void relabel();

    std::set<std::string> chosen_;
    QAction* all_ = nullptr;
};

} // namespace orvanta::ui
