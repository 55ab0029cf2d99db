#pragma once
// The people of the book in the order they were added, each with the balance of what they owe the user
// (positive) or the user owes them (negative). Rows are kept by the person's id, so the selection stays
// on its person while balances change or others are added and deleted.

#include "app/ui/widgets/keyed_rows.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/uuid.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::ui {

struct PersonRow {
    Uuid id;
    std::string name;
    Decimal balance;
    // balanceWords(balance), worked out once per reading of the book rather than at each paint.
    QString balanceText;

    bool operator==(const PersonRow&) const = default;
};

class PeopleListModel : public KeyedRows<PersonRow> {
    Q_OBJECT
public:
    enum Role {
        idRole = Qt::UserRole + 1, // the person's id as text
    };

    explicit PeopleListModel(QObject* parent = nullptr);

    // The book's people with their balances, in one pass over the book.
    void setBook(const Ledger& book);
    // The row of the person with that id; -1 when none.
    int rowOf(const Uuid& id) const;

    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // The balances from the book's movements alone, kept while the movements and the people stay:
    // recording an entry changes neither, and reading every movement of the book was most of its
    // repaint. The list is compared by its shared blocks, not its contents.
    struct MovementBalances {
        TransactionList transactions;
        std::vector<Person> people;
        std::vector<Decimal> balances;
    };
    std::optional<MovementBalances> movementBalances_;
};

} // namespace orvanta::ui
