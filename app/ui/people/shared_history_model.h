#pragma once
// A person's shared history, newest first: the shares of movements they owe and the entries recorded
// with them. Rows are kept by the movement's or the entry's id; only entries can be deleted here (shares
// change in the movement editor).

#include "app/ui/widgets/keyed_rows.h"
#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/shared_balances.h"
#include "core/uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanta {
class Ledger;
}

namespace orvanta::ui {

struct SharedHistoryRow {
    Uuid id;
    Instant date {};
    std::string description;
    Decimal effect; // positive raises what the person owes
    bool deletable = false; // an entry of the book, not a movement's share

    bool operator==(const SharedHistoryRow&) const = default;
};

class SharedHistoryModel : public KeyedRows<SharedHistoryRow> {
    Q_OBJECT
public:
    enum Role {
        dateTextRole = Qt::UserRole + 1, // "14 mar 2026"
        effectTextRole, // "+12,50 €", always signed
        deletableRole, // bool
    };

    explicit SharedHistoryModel(Calendar calendar, QObject* parent = nullptr);

    // The history of that person in the book; the balance is the sum of the rows' effects.
    void setHistory(const Ledger& book, const Uuid& personID);
    const Decimal& balance() const { return balance_; }

    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // A person's history as last shown, kept while the movements, the categories that name them and the
    // person's entries stay: the page moves between people, and reading every movement of the book again
    // for each was most of the repaint of a selection. Recording an entry reads only the entries again.
    struct PersonHistory {
        Uuid personID;
        std::vector<SharedHistoryItem> movementLines;
        std::vector<SharedHistoryItem> entryLines;
        Snapshot rows;
        Decimal balance;
    };
    // The movements the kept histories were read from, compared by their shared blocks, not their contents.
    struct Movements {
        TransactionList transactions;
        std::vector<TransactionCategory> customCategories;
    };
    // A few people, the one shown last at the back.
    static constexpr std::size_t keptPeople = 4;

    Calendar calendar_;
    Decimal balance_;
    std::optional<Uuid> shownPerson_;
    std::optional<Movements> movements_;
    std::vector<PersonHistory> kept_;
};

} // namespace orvanta::ui
