/*
 * Builds one row per person from the book, with the balance and its words ready for painting.
 * setBook() takes the balances in two parts, from the movements and from the shared entries, and
 * keeps the first part between calls because it is the costly one. The view then reads the
 * finished rows through data().
 */
#include "app/ui/people/people_list_model.h"

#include "app/ui/people/balance_text.h"
#include "app/ui/theme/theme_manager.h"
#include "core/ledger.h"
#include "core/shared_balances.h"

namespace orvanta::ui {

PeopleListModel::PeopleListModel(QObject* parent)
    : KeyedRows(parent)
{ }

void PeopleListModel::setBook(const Ledger& book)
{
    // Movements are read again if their list has other storage or the people differ; people matter
    // because the kept balances are matched to them by index.
    if (!movementBalances_ || !movementBalances_->transactions.sharesStorageWith(book.transactions)
        || movementBalances_->people != book.people) {
        Ledger movements;
        movements.transactions = book.transactions;
        movements.people = book.people;
        std::vector<Decimal> fromMovements = sharedBalances(movements);
        movementBalances_ = MovementBalances {book.transactions, book.people, std::move(fromMovements)};
    }
    // A balance is the exact sum of its movements' shares and its entries' effects.
    Ledger withEntries;
    withEntries.people = book.people;
    withEntries.sharedEntries = book.sharedEntries;
    std::vector<Decimal> balances = sharedBalances(withEntries);
    // Both lists follow the order of book.people: 20 from movements and -15 from entries give 5.
    for (std::size_t i = 0; i < balances.size(); ++i)
        balances[i] = movementBalances_->balances[i] + balances[i];
    Rows rows;
    rows.reserve(book.people.size());
    for (std::size_t i = 0; i < book.people.size(); ++i)
        rows.push_back({book.people[i].id, book.people[i].name, balances[i], balanceWords(balances[i])});
    setRows(std::move(rows));
}

int PeopleListModel::rowOf(const Uuid& id) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (row(i).id == id)
            return i;
    return -1;
}

QVariant PeopleListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PersonRow& person = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(person.name);
    case Qt::AccessibleTextRole:
        // A screen reader hears the name and the balance as one text.
        return QString::fromStdString(person.name) + QStringLiteral(", ") + person.balanceText;
    case idRole:
        return QString::fromStdString(person.id.toString());
    default:
        return {};
    }
}

} // namespace orvanta::ui
