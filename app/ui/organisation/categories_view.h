#pragma once
// The "Categorie" page: every category of the book in two cards, "Uscite" and "Entrate" (built-in ones
// first, then the user's own in book order), each row with how many movements it holds. "Nuova
// categoria" opens the editor on a new category; the user's own categories can be edited there and
// deleted after a confirmation that says where their movements and recurring movements go. The page
// changes the book only through the model; rows are kept by category id across updates, and the counts
// come from one pass over the book per revision.

#include "app/ui/organisation/category_draft.h"
#include "app/ui/organisation/organisation_page.h"

#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QMessageBox;
class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class CategoryEditor;
class CategoryRow;
class RowCard;
class RowList;

class CategoriesView : public OrganisationPage {
    Q_OBJECT
public:
    explicit CategoriesView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the rows up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // Opens the editor on the draft; nothing while one is open.
    void openEditor(const CategoryDraft& draft);
    // Asks before deleting the category; nothing while a confirmation is open.
    void requestDeletion(const TransactionCategory& category);
    // "I suoi %lld movimenti passano a «%@». Il suo budget viene tolto.", and the recurring movements
    // when any post into the category.
    QString deletionMessage(const TransactionCategory& category) const;

    CategoryRow* row(const std::string& id) const;
    // Row ids of a section, top to bottom.
    std::vector<std::string> shownIDs(TransactionKind kind) const;
    QPushButton* newCategoryButton() const { return new_; }
    CategoryEditor* editor() const;
    QMessageBox* confirmation() const;

private:
    QWidget* makeSection(RowCard* card, const QString& title, const char* name);
    void scheduleRefresh();
    // Brings the section's rows up to date; answers the ids the card is to show, top to bottom.
    std::vector<std::string> refreshSection(RowCard& card, TransactionKind kind);
    // The rows the keyboard reaches (the user's own categories), "Uscite" then "Entrate".
    std::vector<QWidget*> customRows() const;
    std::size_t countOf(const std::string& id) const;

    LedgerViewModel& model_;
    QPushButton* new_;
    RowCard* expenses_;
    RowCard* income_;
    RowList* rows_;
    std::unordered_map<std::string, std::size_t> counts_;
    std::int64_t countsRevision_ = -1;
    QPointer<CategoryEditor> editor_;
    QPointer<QMessageBox> confirmation_;
    bool pending_ = false;
};

} // namespace orvanta::ui
