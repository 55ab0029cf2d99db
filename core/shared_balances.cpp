/*
 * Works out what each person and the user owe one another by adding two sources, the shares kept
 * inside movements and the shared entries kept beside them. Balances are not stored: each call
 * walks the ledger again. The history and both balance functions must agree on two rules, that a
 * person's first share of a movement counts and that the entry kind sets the sign. sharedBalances
 * applies the first rule with a loop of its own, so a change to it has to be made there as well as
 * in firstShareOf. The functions that add check their input before they touch the ledger, so a
 * refusal leaves it as it was.
 */
#include "core/shared_balances.h"

#include "core/core_texts.h"
#include "core/hash_combine.h"
#include "core/text.h"

#include <algorithm>
#include <unordered_map>

namespace orvanta {

namespace {
// The first share of the movement that names the person; a later one for the same person is ignored.
const PersonShare* firstShareOf(const Transaction& t, const Uuid& personID)
{
    for (const PersonShare& share : t.shares()) {
        if (share.personID == personID)
            return &share;
    }
    return nullptr;
}

// With shares of 50, a paymentReceived of 30 counts as -30 and leaves 20 owed; a paymentMade of 30
// counts as +30 and gives 80. The sign comes from the kind alone, so the amount itself is expected
// to be positive, as addSharedEntry requires.
Decimal entryEffect(const SharedEntry& entry)
{
    return entry.kind == SharedEntry::Kind::paymentMade ? entry.amount : -entry.amount;
}
} // namespace

SharedHistoryItem::SharedHistoryItem(Uuid id, Instant date, std::string description, Decimal effect)
    : id(id)
    , date(date)
    , description(std::move(description))
    , effect(effect)
{ }

SharedHistoryItem::SharedHistoryItem(const SharedEntry& entry)
    : id(entry.id)
    , date(entry.date)
    , effect(entryEffect(entry))
{
    if (!entry.note.empty()) {
        description = entry.note;
        return;
    }
    // There is no default label, so a kind added to the enum without a text here would leave the
    // description empty.
    switch (entry.kind) {
    case SharedEntry::Kind::paymentMade:
        description = coreText("Gli hai restituito");
        break;
    case SharedEntry::Kind::paymentReceived:
        description = coreText("Ti ha restituito");
        break;
    case SharedEntry::Kind::theyPaidForMe:
        description = coreText("Ha pagato per te");
        break;
    }
}

// Feeds the same fields that the defaulted equality compares, so equal items get equal hashes.
std::size_t SharedHistoryItem::hash() const
{
    std::size_t seed = 0;
    hashFeed(seed, id);
    hashFeed(seed, date.time_since_epoch().count());
    hashFeed(seed, description);
    hashFeed(seed, effect);
    return seed;
}

std::vector<SharedHistoryItem> sharedHistory(const Ledger& ledger, const Uuid& personID)
{
    std::vector<SharedHistoryItem> lines;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (t.shares().empty())
                continue;
            const PersonShare* share = firstShareOf(t, personID);
            if (!share)
                continue;
            std::string description = t.note.str();
            // The note wins; a movement without one takes its category's name, and stays without a
            // description if the category is not found either.
            if (description.empty()) {
                if (const auto category = ledger.category(t.categoryID))
                    description = category->name;
            }
            lines.emplace_back(t.id, t.date, std::move(description), share->amount);
        }
    });
    for (const SharedEntry& entry : ledger.sharedEntries) {
        if (entry.personID == personID)
            lines.emplace_back(entry);
    }
    // The comparison looks at dates alone, so the sort has to be stable: a plain sort could
    // reorder lines of the same instant from one call to the next.
    std::stable_sort(lines.begin(), lines.end(),
        [](const SharedHistoryItem& a, const SharedHistoryItem& b) { return a.date > b.date; });
    return lines;
}

// Applies the same filters as sharedHistory but builds no texts and sorts nothing, since order
// does not change a sum.
Decimal sharedBalance(const Ledger& ledger, const Uuid& personID)
{
    Decimal balance;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (t.shares().empty())
                continue;
            if (const PersonShare* share = firstShareOf(t, personID))
                balance += share->amount;
        }
    });
    for (const SharedEntry& entry : ledger.sharedEntries) {
        if (entry.personID == personID)
            balance += entryEffect(entry);
    }
    return balance;
}

std::vector<Decimal> sharedBalances(const Ledger& ledger)
{
    const auto& people = ledger.people;
    std::vector<Decimal> balances(people.size());
    // Person id -> first position in `people` (a repeated id shares the balance of its first entry).
    std::unordered_map<Uuid, std::size_t> position;
    position.reserve(people.size());
    // emplace leaves an existing key alone, which is what makes the first position win for a
    // repeated id.
    for (std::size_t i = 0; i < people.size(); ++i)
        position.emplace(people[i].id, i);
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            const auto& shares = t.shares();
            for (std::size_t s = 0; s < shares.size(); ++s) {
                const auto found = position.find(shares[s].personID);
                // Shares of ids that are not in `people` have no slot to go to and are skipped
                // before the costlier search for repeats.
                if (found == position.end())
                    continue;
                // Only a person's first share of the movement counts.
                const bool repeated = std::any_of(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(s),
                    [&](const PersonShare& earlier) { return earlier.personID == shares[s].personID; });
                if (!repeated)
                    balances[found->second] += shares[s].amount;
            }
        }
    });
    for (const SharedEntry& entry : ledger.sharedEntries) {
        const auto found = position.find(entry.personID);
        if (found != position.end())
            balances[found->second] += entryEffect(entry);
    }
    // Hands the total to later entries with a repeated id: for ids A, B, A the sums gather in slot
    // 0 and slot 2 copies it. `at` cannot throw, because each id was inserted above.
    for (std::size_t i = 0; i < people.size(); ++i)
        balances[i] = balances[position.at(people[i].id)];
    return balances;
}

std::vector<PersonShare> equalShares(const Decimal& total, std::span<const Uuid> personIDs)
{
    std::vector<PersonShare> shares;
    if (personIDs.empty())
        return shares;
    // The added 1 is the user. A total of 100 among two people gives 100 / 3, rounded down to
    // 33.33 each, and the user bears the remaining 33.34.
    const Decimal each
        = (total / Decimal(static_cast<long long>(personIDs.size()) + 1)).rounded(2, Decimal::RoundingMode::down);
    shares.reserve(personIDs.size());
    for (const Uuid& id : personIDs)
        shares.push_back(PersonShare {id, each});
    return shares;
}

Person addPerson(Ledger& ledger, std::string_view name)
{
    std::string trimmed = text::trimmed(name);
    // Tested after trimming, so a name made only of spaces is refused too.
    if (trimmed.empty())
        throw SharedError(SharedError::Code::emptyName);
    for (const Person& person : ledger.people) {
        if (text::equalsFolded(trimmed, person.name))
            throw SharedError(SharedError::Code::duplicateName);
    }
    ledger.people.push_back(Person {Uuid::random(), std::move(trimmed)});
    return ledger.people.back();
}

void deletePerson(Ledger& ledger, const Uuid& id)
{
    std::erase_if(ledger.people, [&](const Person& p) { return p.id == id; });
    std::erase_if(ledger.sharedEntries, [&](const SharedEntry& e) { return e.personID == id; });
    const auto names = [&](const PersonShare& share) { return share.personID == id; };
    // Only movements that name the person are edited, and all their shares there go, including
    // repeated ones that the balances ignore.
    ledger.transactions.updateWhere(
        [&](const Transaction& t) { return std::any_of(t.shares().begin(), t.shares().end(), names); },
        [&](Transaction& t) { t.editExtras([&](TransactionExtras& e) { std::erase_if(e.shares, names); }); });
}

void addSharedEntry(Ledger& ledger, SharedEntry entry)
{
    if (entry.amount <= Decimal(0))
        throw SharedError(SharedError::Code::amountNotPositive);
    const bool known = std::any_of(
        ledger.people.begin(), ledger.people.end(), [&](const Person& p) { return p.id == entry.personID; });
    if (!known)
        throw SharedError(SharedError::Code::unknownPerson);
    ledger.sharedEntries.push_back(std::move(entry));
}

void deleteSharedEntry(Ledger& ledger, const Uuid& id)
{
    std::erase_if(ledger.sharedEntries, [&](const SharedEntry& e) { return e.id == id; });
}

} // namespace orvanta
