#pragma once
// The "Regole" page: the categorisation rules in their order of precedence (the first that matches
// wins), each row with its text, its category and the buttons "Su", "Giù", "Modifica" and "Elimina"
// (at once, without a question). Under the list, "Applica ai movimenti in «Altre uscite» e «Altre
// entrate»" applies them to the whole book and says in an alert how many movements changed category.
// "Nuova regola", here or in the empty page's placeholder, opens the editor on a new rule. The page
// changes the book only through the model.

#include "app/ui/organisation/category_rule_draft.h"
#include "app/ui/organisation/organisation_page.h"

#include <QPointer>

class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class ActionListView;
class EmptyStateView;
class RuleEditor;
class RuleListModel;
class RuleRowDelegate;

class RulesView : public OrganisationPage {
    Q_OBJECT
public:
    explicit RulesView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the list up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // Opens the editor on the draft; nothing while one is open.
    void openEditor(const CategoryRuleDraft& draft);
    // Applies the rules and opens the alert with the count.
    void applyRules();

    RuleListModel* listModel() const { return rows_; }
    ActionListView* list() const { return list_; }
    EmptyStateView* emptyState() const { return empty_; }
    bool showsEmptyState() const;
    QPushButton* newButton() const { return new_; }
    QPushButton* emptyNewButton() const { return emptyNew_; }
    QPushButton* applyButton() const { return apply_; }
    RuleEditor* editor() const;
    QMessageBox* appliedAlert() const;

private:
    QWidget* makeListPane();
    void act(int row, int kind);
    void showState();

    LedgerViewModel& model_;
    RuleListModel* rows_;
    RuleRowDelegate* delegate_;
    QPushButton* new_;
    QStackedWidget* stack_;
    EmptyStateView* empty_;
    QPushButton* emptyNew_;
    ActionListView* list_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPointer<RuleEditor> editor_;
    QPointer<QMessageBox> alert_;
};

} // namespace orvanta::ui
