#pragma once
// The "Conti" page: every account and card of the book in its stored order, with how many movements
// use it and its balance, under "Saldo attuale"; the footer says what a balance is and gives the
// total, the sum of the rows. "Nuovo conto" opens the editor on a new account, a row's "Modifica" on
// that account; "Elimina" (never on the main account) asks first and says that the account's
// movements and recurring movements pass to the main account. Balances come from the model's one
// computation per revision, counts from one pass over the movements per revision; rows are kept by
// account id across updates.

#include "app/ui/organisation/account_draft.h"
#include "app/ui/organisation/organisation_page.h"

#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class QLabel;
class QMessageBox;
class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AccountEditor;
class AccountRow;
class RowCard;
class RowList;

class AccountsView : public OrganisationPage {
    Q_OBJECT
public:
    explicit AccountsView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the rows up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // Opens the editor on the draft; nothing while one is open.
    void openEditor(const AccountDraft& draft);
    // Asks before deleting the account; nothing while a confirmation is open.
    void requestDeletion(const Account& account);

    AccountRow* row(const std::string& id) const;
    // Row ids, top to bottom.
    const std::vector<std::string>& shownIDs() const;
    QLabel* totalLabel() const { return total_; }
    QPushButton* newAccountButton() const { return new_; }
    AccountEditor* editor() const;
    QMessageBox* confirmation() const;

private:
    void scheduleRefresh();
    std::size_t countOf(const std::string& id) const;

    LedgerViewModel& model_;
    QPushButton* new_;
    RowCard* card_;
    RowList* rows_;
    QLabel* total_;
    std::unordered_map<std::string, std::size_t> counts_;
    std::int64_t countsRevision_ = -1;
    QPointer<AccountEditor> editor_;
    QPointer<QMessageBox> confirmation_;
    bool pending_ = false;
};

} // namespace orvanta::ui
