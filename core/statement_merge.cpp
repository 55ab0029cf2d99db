#include "core/statement_merge.h"

#include "core/hash_combine.h"
#include "core/text.h"
#include "core/transaction_category.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unordered_map>
#include <vector>

namespace orvanta {

std::string lowercasedWithoutLocale(std::string_view s)
{
    if (text::isAscii(s)) {
        std::string out(s);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c | 0x20);
            }
        }
        return out;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

DuplicateKey DuplicateKey::of(const Transaction& t, const Calendar& calendar)
{
    const DateComponents c = calendar.components(t.date);
    return DuplicateKey {c.year, c.month, c.day, t.kind, t.amount, lowercasedWithoutLocale(t.note), t.accountID};
}

std::size_t DuplicateKey::hash() const
{
    std::size_t seed = std::hash<int> {}(year);
    hashCombine(seed, std::hash<int> {}(month));
    hashCombine(seed, std::hash<int> {}(day));
    hashFeed(seed, kind);
    hashCombine(seed, amount.hash());
    hashFeed(seed, note);
    hashFeed(seed, account);
    return seed;
}

namespace {

    std::uint64_t mix(std::uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return x;
    }

    // A multimap from 64-bit hashes to positions in the book, by open addressing. Entries are never
    // removed, so the entries of one hash are met in the order they were inserted.
    class PositionIndex {
    public:
        explicit PositionIndex(std::size_t capacity)
        {
            const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, capacity * 2));
            slots_.assign(slots, Slot {});
            mask_ = slots - 1;
        }
        void insert(std::uint64_t hash, std::size_t position)
        {
            std::size_t i = hash & mask_;
            while (slots_[i].position != empty) {
                i = (i + 1) & mask_;
            }
            slots_[i] = Slot {hash, static_cast<std::uint32_t>(position)};
        }
        // Calls visit(position) for each entry of `hash` in insertion order until it returns true.
        template <typename Visit> bool find(std::uint64_t hash, Visit&& visit) const
        {
            for (std::size_t i = hash & mask_; slots_[i].position != empty; i = (i + 1) & mask_) {
                if (slots_[i].hash == hash && visit(static_cast<std::size_t>(slots_[i].position))) {
                    return true;
                }
            }
            return false;
        }

    private:
        static constexpr std::uint32_t empty = UINT32_MAX;
        struct Slot {
            std::uint64_t hash = 0;
            std::uint32_t position = empty;
        };
        std::vector<Slot> slots_;
        std::size_t mask_ = 0;
    };

    std::uint64_t bytesHash(std::string_view s)
    {
        return mix(std::hash<std::string_view> {}(s));
    }

    std::uint64_t idHash(const Uuid& id)
    {
        std::uint64_t hi;
        std::uint64_t lo;
        std::memcpy(&hi, id.bytes().data(), 8);
        std::memcpy(&lo, id.bytes().data() + 8, 8);
        return mix(hi ^ mix(lo));
    }

    std::uint64_t amountHash(const Decimal& amount)
    {
        return mix(amount.hash());
    }

    // The hash of a movement's duplicate key, made without building the key: the local day number
    // stands for the day's components (one to one), the note is lower-cased into a reused buffer.
    // It comes in two steps so that the cheap first one (day, kind, amount) can rule most movements
    // out before the note is lowered.
    class KeyHasher {
    public:
        explicit KeyHasher(const Calendar& calendar) : calendar_(calendar) { }

        std::uint64_t dayKindAmount(const Transaction& t) const
        {
            const auto dayNumber = static_cast<std::int64_t>(calendar_.daysBetween(Instant {}, t.date));
            const std::uint64_t h
                = mix(static_cast<std::uint64_t>(dayNumber) * 2 + (t.kind == TransactionKind::income ? 1 : 0));
            return mix(h ^ amountHash(t.amount));
        }
        std::uint64_t full(std::uint64_t dayKindAmount, const Transaction& t)
        {
            const std::uint64_t h = mix(dayKindAmount ^ bytesHash(lowered(t.note)));
            return mix(h ^ bytesHash(t.accountID));
        }

    private:
        std::string_view lowered(std::string_view note)
        {
            if (!text::isAscii(note)) {
                buffer_ = lowercasedWithoutLocale(note);
                return buffer_;
            }
            buffer_.resize(note.size());
            for (std::size_t i = 0; i < note.size(); ++i) {
                const char c = note[i];
                buffer_[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
            }
            return buffer_;
        }

        const Calendar& calendar_;
        std::string buffer_;
    };

    constexpr auto pairingWindow = std::chrono::seconds(259'200); // three days

    // Dates at most one window apart fall in the same or neighbouring buckets, so a row's partners are
    // found in three buckets of its amount.
    std::int64_t bucketOf(Instant date)
    {
        const std::int64_t s = date.time_since_epoch().count();
        const std::int64_t w = pairingWindow.count();
        return s >= 0 ? s / w : -((-s + w - 1) / w);
    }

    std::uint64_t pairHash(std::uint64_t amount, std::int64_t bucket)
    {
        return mix(amount ^ mix(static_cast<std::uint64_t>(bucket)));
    }

    // The index over (hash, position) pairs collected in position order.
    PositionIndex indexOf(const std::vector<std::pair<std::uint64_t, std::size_t>>& entries, std::size_t room)
    {
        PositionIndex index(entries.size() + room);
        for (const auto& [hash, position] : entries) {
            index.insert(hash, position);
        }
        return index;
    }

    // What pairing changes of a book movement that its duplicate key reads.
    struct KeyFields {
        TransactionKind kind;
        std::string accountID;
    };

    bool sameKey(const Transaction& held, const KeyFields* before, const Transaction& row, const Calendar& calendar)
    {
        const TransactionKind kind = before ? before->kind : held.kind;
        const std::string& accountID = before ? before->accountID : held.accountID.str();
        return kind == row.kind && held.amount == row.amount && accountID == row.accountID
            && calendar.isDateInSameDay(held.date, row.date)
            && lowercasedWithoutLocale(held.note) == lowercasedWithoutLocale(row.note);
    }

    bool isPartner(const Transaction& c, const Transaction& row)
    {
        if (c.transferToAccountID || c.accountID == row.accountID || c.kind == row.kind || !(c.amount == row.amount)) {
            return false;
        }
        const auto apart = c.date > row.date ? c.date - row.date : row.date - c.date;
        return apart <= pairingWindow;
    }

    // The movement becomes the transfer the two statement lines describe: money leaves the expense's
    // account for the income's.
    void turnIntoTransfer(Transaction& c, const Transaction& row)
    {
        if (c.kind == TransactionKind::expense) {
            c.transferToAccountID = row.accountID;
        } else {
            c.transferToAccountID = c.accountID;
            c.accountID = row.accountID;
            c.kind = TransactionKind::expense;
        }
        c.categoryID = std::string(TransactionCategory::transferID);
    }

} // namespace

ImportResult importTransactions(
    Ledger& ledger, std::span<const Transaction> rows, const Calendar& calendar, bool pairTransfers)
{
    ImportResult result;
    const std::size_t bookSize = ledger.transactions.size();
    // Duplicate keys are those of the book before the import, even after pairing has turned one of
    // its movements into a transfer: the fields pairing changes are kept here for those movements.
    // (Holding a copy of the whole list instead would make every change clone its block.)
    std::unordered_map<std::size_t, KeyFields> pairedBefore;

    KeyHasher keyHash(calendar);
    // The rows first: their hashes tell which movements of the book can matter, so the tables over
    // the book hold only those (a few per row, not the whole book).
    struct RowHashes {
        std::uint64_t dayKindAmount;
        std::uint64_t key;
        std::uint64_t id;
        std::uint64_t amount;
    };
    std::vector<RowHashes> hashes;
    hashes.reserve(rows.size());
    PositionIndex rowDayKindAmounts(rows.size());
    PositionIndex rowKeys(rows.size());
    PositionIndex rowIDs(rows.size());
    PositionIndex rowPairs(pairTransfers ? rows.size() * 3 : 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Transaction& row = rows[i];
        RowHashes h {};
        h.dayKindAmount = keyHash.dayKindAmount(row);
        h.key = keyHash.full(h.dayKindAmount, row);
        h.id = idHash(row.id);
        h.amount = amountHash(row.amount);
        rowDayKindAmounts.insert(h.dayKindAmount, i);
        rowKeys.insert(h.key, i);
        rowIDs.insert(h.id, i);
        if (pairTransfers) {
            const std::int64_t bucket = bucketOf(row.date);
            for (std::int64_t d = -1; d <= 1; ++d) {
                rowPairs.insert(pairHash(h.amount, bucket + d), i);
            }
        }
        hashes.push_back(h);
    }
    const auto any = [](std::size_t) { return true; };

    std::vector<std::pair<std::uint64_t, std::size_t>> bookKeys;
    std::vector<std::pair<std::uint64_t, std::size_t>> bookIDs;
    std::vector<std::pair<std::uint64_t, std::size_t>> bookPairs;
    std::size_t position = 0;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            const std::uint64_t dayKindAmount = keyHash.dayKindAmount(t);
            if (rowDayKindAmounts.find(dayKindAmount, any)) {
                const std::uint64_t key = keyHash.full(dayKindAmount, t);
                if (rowKeys.find(key, any)) {
                    bookKeys.emplace_back(key, position);
                }
            }
            const std::uint64_t id = idHash(t.id);
            if (rowIDs.find(id, any)) {
                bookIDs.emplace_back(id, position);
            }
            if (pairTransfers) {
                const std::uint64_t pair = pairHash(amountHash(t.amount), bucketOf(t.date));
                if (rowPairs.find(pair, any)) {
                    bookPairs.emplace_back(pair, position);
                }
            }
            ++position;
        }
    });
    const PositionIndex keys = indexOf(bookKeys, 0);
    PositionIndex ids = indexOf(bookIDs, rows.size());
    PositionIndex pairs = indexOf(bookPairs, pairTransfers ? rows.size() : 0);

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Transaction& row = rows[r];
        const RowHashes& h = hashes[r];
        const bool duplicate = keys.find(h.key, [&](std::size_t at) {
            const auto paired = pairedBefore.find(at);
            return sameKey(ledger.transactions[at], paired == pairedBefore.end() ? nullptr : &paired->second, row,
                calendar);
        });
        if (duplicate) {
            ++result.duplicates;
            continue;
        }
        if (pairTransfers && !row.transferToAccountID) {
            // The lowest position among the first partner of each bucket.
            std::size_t partner = SIZE_MAX;
            const std::int64_t bucket = bucketOf(row.date);
            for (std::int64_t d = -1; d <= 1; ++d) {
                pairs.find(pairHash(h.amount, bucket + d), [&](std::size_t at) {
                    if (at < partner && isPartner(ledger.transactions[at], row)) {
                        partner = at;
                        return true;
                    }
                    return at > partner; // positions only grow within a bucket
                });
            }
            if (partner != SIZE_MAX) {
                if (partner < bookSize) {
                    const Transaction& held = ledger.transactions[partner];
                    pairedBefore.emplace(partner, KeyFields {held.kind, held.accountID});
                }
                ledger.transactions.modify(partner, [&](Transaction& held) { turnIntoTransfer(held, row); });
                ++result.transfers;
                continue;
            }
        }
        if (ids.find(h.id, [&](std::size_t at) { return ledger.transactions[at].id == row.id; })) {
            ++result.invalid;
            continue;
        }
        try {
            ledger.validate(row);
        } catch (const CoreError&) {
            ++result.invalid;
            continue;
        }
        const std::size_t at = ledger.transactions.size();
        ledger.transactions.push_back(row);
        ids.insert(h.id, at);
        if (pairTransfers) {
            pairs.insert(pairHash(h.amount, bucketOf(row.date)), at);
        }
        ++result.added;
    }
    return result;
}

} // namespace orvanta
