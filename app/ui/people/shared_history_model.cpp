/*
 * Builds the rows of one person's shared history and answers the view's questions about them.
 * setHistory() reads movements and entries separately, merges them by date, sums the balance and
 * hands the rows to the base class as a shared snapshot. The movement lines of recently shown
 * people stay in kept_, so returning to one of them, or recording an entry, reads just the entries
 * again. data() formats from the finished rows.
 */
#include "app/ui/people/shared_history_model.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "core/ledger.h"
#include "core/shared_balances.h"

#include <algorithm>
#include <unordered_set>

namespace orvanta::ui {

SharedHistoryModel::SharedHistoryModel(Calendar calendar, QObject* parent)
    : KeyedRows(parent)
    , calendar_(std::move(calendar))
{ }

void SharedHistoryModel::setHistory(const Ledger& book, const Uuid& personID)
{
    // Kept lines were read from these transactions and categories, so a change in either drops
    // every person's. Entries are not checked here but compared per person below.
    if (!movements_ || !movements_->transactions.sharesStorageWith(book.transactions)
        || movements_->customCategories != book.customCategories) {
        movements_ = Movements {book.transactions, book.customCategories};
        kept_.clear();
    }
    auto history = std::find_if(
        kept_.begin(), kept_.end(), [&](const PersonHistory& kept) { return kept.personID == personID; });
    if (history == kept_.end()) {
        // The front is the person shown longest ago. With A, B, C, D kept, showing B gives A, C,
        // D, B, and a fifth person then pushes out A.
        if (kept_.size() == keptPeople)
            kept_.erase(kept_.begin());
        // A book with movements alone, so that the lines read from it hold no entries and can be
        // kept apart from them.
        Ledger movements;
        movements.transactions = book.transactions;
        movements.customCategories = book.customCategories;
        // The null snapshot makes the merge below run for a person just read.
        kept_.push_back({personID, sharedHistory(movements, personID), {}, nullptr, {}});
    } else {
        std::rotate(history, history + 1, kept_.end());
    }
    PersonHistory& shown = kept_.back();

    Ledger withEntries;
    withEntries.sharedEntries = book.sharedEntries;
    std::vector<SharedHistoryItem> entryLines = sharedHistory(withEntries, personID);
    // With equal entries the earlier snapshot and balance still hold, as the movement lines have
    // not changed either.
    if (!shown.rows || entryLines != shown.entryLines) {
        std::unordered_set<Uuid> entries;
        for (const SharedHistoryItem& line : entryLines)
            entries.insert(line.id);
        // Both parts are newest first; on an equal date a movement's line comes before an entry's, as in
        // the history of the whole book.
        Rows rows;
        rows.reserve(shown.movementLines.size() + entryLines.size());
        Decimal balance;
        const auto add = [&](const SharedHistoryItem& item) {
            balance += item.effect;
            rows.push_back({item.id, item.date, item.description, item.effect, entries.contains(item.id)});
        };
        auto movement = shown.movementLines.begin();
        auto entry = entryLines.begin();
        // Movements of the 12th and 9th with entries of the 12th and 10th give movement 12, entry
        // 12, entry 10, movement 9.
        while (movement != shown.movementLines.end() || entry != entryLines.end()) {
            if (entry != entryLines.end() && (movement == shown.movementLines.end() || entry->date > movement->date))
                add(*entry++);
            else
                add(*movement++);
        }
        // Moved only after the merge, which walks this list.
        shown.entryLines = std::move(entryLines);
        shown.rows = std::make_shared<const Rows>(std::move(rows));
        shown.balance = balance;
    }
    // Set before the rows are handed over, so whatever runs during that change reads the new
    // balance.
    balance_ = shown.balance;
    // Another person's history is another list: nothing of the last one's rows is kept.
    if (shownPerson_ == personID) {
        setRows(shown.rows);
    } else {
        shownPerson_ = personID;
        resetRows(shown.rows);
    }
}

QVariant SharedHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SharedHistoryRow& item = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(item.description);
    // Date, description and signed amount as one phrase, such as "14 mar 2026, Cena, +12,50 €".
    case Qt::AccessibleTextRole:
        return fmt::abbreviatedDate(item.date, calendar_) + QStringLiteral(", ")
            + QString::fromStdString(item.description) + QStringLiteral(", ")
            + fmt::euro(item.effect, fmt::SignDisplay::always);
    case Qt::AccessibleDescriptionRole:
        return item.deletable ? appText("Elimina") : QString();
    case dateTextRole:
        return fmt::abbreviatedDate(item.date, calendar_);
    case effectTextRole:
        return fmt::euro(item.effect, fmt::SignDisplay::always);
    case deletableRole:
        return item.deletable;
    default:
        return {};
    }
}

} // namespace orvanta::ui
