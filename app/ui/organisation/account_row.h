#pragma once
// One account on the accounts page: its symbol and name, "Principale" on the main account, how many
// movements use it, its balance (never tinted: a negative one shows only its minus sign) and the
// buttons to edit it ("editButton") and delete it ("deleteButton", disabled on the main account).
// Screen readers hear the row as what it shows ("Carta, 12 movimenti, -250,00 €") and its buttons
// with the account they act on ("Modifica «Carta»"). In a narrow row the buttons show only their symbols.

#include "app/ui/organisation/row_button.h"
#include "core/account.h"
#include "core/decimal.h"

#include <QWidget>
#include <cstddef>

class QLabel;

namespace orvanta::ui {

class NameLabel;
class SymbolView;

class AccountRow : public QWidget {
    Q_OBJECT
public:
    explicit AccountRow(const Account& account, QWidget* parent = nullptr);

    const Account& account() const { return account_; }
    void setAccount(const Account& account);
    void setFigures(std::size_t count, const Decimal& balance);

    QLabel* nameLabel() const;
    QLabel* countLabel() const { return count_; }
    QLabel* balanceLabel() const { return balance_; }
    QLabel* mainBadge() const { return badge_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }

Q_SIGNALS:
    void editRequested(const Account& account);
    void deleteRequested(const Account& account);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void nameForReaders();
    // The buttons show their texts only where the row holds them beside the rest, the name given
    // about ten characters; otherwise only their symbols.
    void fitButtons();

    Account account_;
    SymbolView* symbol_;
    NameLabel* name_;
    QLabel* badge_;
    QLabel* count_;
    QLabel* balance_;
    RowButton* edit_;
    RowButton* delete_;
};

} // namespace orvanta::ui
