#include "core/statement_merge.h"

#include "core/hash_combine.h"
#include "core/text.h"
#include "core/transaction_category.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unicode/locid.h>
#include <unicode/unistr.h>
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

    char lowerAscii(char c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
    }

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

    constexpr std::array<__int128, 39> powersOfTen = [] {
        std::array<__int128, 39> p {};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) {
            p[i] = p[i - 1] * 10;
        }
        return p;
    }();

    // Equal amounts hash alike (12.5 and 12.50). An amount that is a whole number of 10^-10 below 10^37
    // hashes as that number, reached by one multiplication for the usual scales; any other takes the
    // decimal's own hash, whose stripping of trailing zeros divides. Which way an amount goes depends
    // on its value alone.
    std::uint64_t amountHash(const Decimal& amount)
    {
        const __int128 c = amount.coefficient();
        const int shift = amount.exponent() + 10; // value × 10^10 = c × 10^shift
        __int128 units = 0; // zero at any exponent
        if (c != 0 && shift >= 0) {
            if (shift > 37 || (c < 0 ? -c : c) >= powersOfTen[static_cast<std::size_t>(37 - shift)]) {
                return mix(amount.hash());
            }
            units = c * powersOfTen[static_cast<std::size_t>(shift)];
        } else if (c != 0) {
            if (-shift >= static_cast<int>(powersOfTen.size())
                || c % powersOfTen[static_cast<std::size_t>(-shift)] != 0) {
                return mix(amount.hash());
            }
            units = c / powersOfTen[static_cast<std::size_t>(-shift)];
        }
        const auto bits = static_cast<unsigned __int128>(units);
        return mix(static_cast<std::uint64_t>(bits) ^ mix(static_cast<std::uint64_t>(bits >> 64)));
    }

    // A set of hashes that may admit one never inserted but never refuses one that was: two bits of one
    // word per hash, sixteen bits per entry, so that it stays in cache while every movement of the book
    // is tried against it. A false admission costs only a candidate that the exact tests refuse later.
    class HashFilter {
    public:
        explicit HashFilter(std::size_t entries)
            : words_(std::bit_ceil(std::max<std::size_t>(1, entries / 4)))
            , mask_(words_.size() - 1)
        { }
        void insert(std::uint64_t hash) { words_[(hash >> 12) & mask_] |= bitsOf(hash); }
        bool mayHold(std::uint64_t hash) const
        {
            const std::uint64_t bits = bitsOf(hash);
            return (words_[(hash >> 12) & mask_] & bits) == bits;
        }

    private:
        static std::uint64_t bitsOf(std::uint64_t hash)
        {
            return (std::uint64_t {1} << (hash & 63)) | (std::uint64_t {1} << ((hash >> 6) & 63));
        }
        std::vector<std::uint64_t> words_;
        std::size_t mask_;
    };

    // The hash of a movement's duplicate key, made without building the key: the local day number
    // stands for the day's components (one to one), the note is lower-cased into a reused buffer.
    // It comes in two steps so that the cheap first one (day, kind, amount) can rule most movements
    // out before the note is lowered.
    class KeyHasher {
    public:
        explicit KeyHasher(const Calendar& calendar) : calendar_(calendar) { }

        std::uint64_t dayKindAmount(const Transaction& t, std::uint64_t amountHash) const
        {
            const auto dayNumber = static_cast<std::int64_t>(calendar_.daysBetween(Instant {}, t.date));
            const std::uint64_t h
                = mix(static_cast<std::uint64_t>(dayNumber) * 2 + (t.kind == TransactionKind::income ? 1 : 0));
            return mix(h ^ amountHash);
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
            std::transform(note.begin(), note.end(), buffer_.begin(), lowerAscii);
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

    // Partners are of opposite kinds, so the kind is hashed too: a row looks under the other kind.
    std::uint64_t pairHash(std::uint64_t amount, std::int64_t bucket, TransactionKind kind)
    {
        const std::uint64_t k = kind == TransactionKind::income ? 1 : 0;
        return mix(amount ^ mix(static_cast<std::uint64_t>(bucket) * 2 + k));
    }

    TransactionKind otherKind(TransactionKind kind)
    {
        return kind == TransactionKind::income ? TransactionKind::expense : TransactionKind::income;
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

    // Lower-cased notes compared without making them: bytewise when both are ASCII (a non-ASCII letter
    // can lower to an ASCII one, as the Kelvin sign does, so a mixed pair goes the long way).
    bool sameLoweredNote(std::string_view a, std::string_view b)
    {
        if (text::isAscii(a) && text::isAscii(b)) {
            return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                return lowerAscii(x) == lowerAscii(y);
            });
        }
        return lowercasedWithoutLocale(a) == lowercasedWithoutLocale(b);
    }

    bool sameKey(const Transaction& held, const Transaction& row, const Calendar& calendar)
    {
        return held.kind == row.kind && held.amount == row.amount && held.accountID == row.accountID
            && calendar.isDateInSameDay(held.date, row.date) && sameLoweredNote(held.note, row.note);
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
    HashFilter rowDayKindAmounts(rows.size());
    HashFilter rowKeys(rows.size());
    HashFilter rowIDs(rows.size());
    HashFilter rowPairs(pairTransfers ? rows.size() * 3 : 0);
    for (const Transaction& row : rows) {
        RowHashes h {};
        h.amount = amountHash(row.amount);
        h.dayKindAmount = keyHash.dayKindAmount(row, h.amount);
        h.key = keyHash.full(h.dayKindAmount, row);
        h.id = idHash(row.id);
        rowDayKindAmounts.insert(h.dayKindAmount);
        rowKeys.insert(h.key);
        rowIDs.insert(h.id);
        if (pairTransfers) {
            const std::int64_t bucket = bucketOf(row.date);
            for (std::int64_t d = -1; d <= 1; ++d) {
                rowPairs.insert(pairHash(h.amount, bucket + d, otherKind(row.kind)));
            }
        }
        hashes.push_back(h);
    }

    std::vector<std::pair<std::uint64_t, std::size_t>> bookKeys;
    std::vector<std::pair<std::uint64_t, std::size_t>> bookIDs;
    std::vector<std::pair<std::uint64_t, std::size_t>> bookPairs;
    std::size_t position = 0;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            const std::uint64_t amount = amountHash(t.amount);
            const std::uint64_t dayKindAmount = keyHash.dayKindAmount(t, amount);
            if (rowDayKindAmounts.mayHold(dayKindAmount)) {
                const std::uint64_t key = keyHash.full(dayKindAmount, t);
                if (rowKeys.mayHold(key)) {
                    bookKeys.emplace_back(key, position);
                }
            }
            const std::uint64_t id = idHash(t.id);
            if (rowIDs.mayHold(id)) {
                bookIDs.emplace_back(id, position);
            }
            if (pairTransfers && !t.transferToAccountID) { // a transfer is never a partner
                const std::uint64_t pair = pairHash(amount, bucketOf(t.date), t.kind);
                if (rowPairs.mayHold(pair)) {
                    bookPairs.emplace_back(pair, position);
                }
            }
            ++position;
        }
    });
    const PositionIndex keys = indexOf(bookKeys, 0);
    PositionIndex ids = indexOf(bookIDs, rows.size());
    PositionIndex pairs = indexOf(bookPairs, pairTransfers ? rows.size() : 0);

    // The book itself changes only at the end, so every movement read here is as the book held it
    // before the import: duplicate keys are those, even for a movement pairing has since turned into a
    // transfer. Until then the rows to add wait here (pairing changes them in place) and the book's
    // movements that pairing turns are marked.
    std::vector<Transaction> added;
    std::vector<std::pair<std::size_t, std::size_t>> pairings; // (position in the book, row)
    std::vector<bool> turned(pairTransfers ? bookSize : 0);
    const auto movementAt = [&](std::size_t at) -> const Transaction& {
        return at < bookSize ? ledger.transactions[at] : added[at - bookSize];
    };

    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Transaction& row = rows[r];
        const RowHashes& h = hashes[r];
        if (keys.find(h.key, [&](std::size_t at) { return sameKey(ledger.transactions[at], row, calendar); })) {
            ++result.duplicates;
            continue;
        }
        if (pairTransfers && !row.transferToAccountID) {
            // The lowest position among the first partner of each bucket.
            std::size_t partner = SIZE_MAX;
            const std::int64_t bucket = bucketOf(row.date);
            for (std::int64_t d = -1; d <= 1; ++d) {
                pairs.find(pairHash(h.amount, bucket + d, otherKind(row.kind)), [&](std::size_t at) {
                    if (at < partner && !(at < bookSize && turned[at]) && isPartner(movementAt(at), row)) {
                        partner = at;
                        return true;
                    }
                    return at > partner; // positions only grow within a bucket
                });
            }
            if (partner != SIZE_MAX) {
                if (partner < bookSize) {
                    turned[partner] = true;
                    pairings.emplace_back(partner, r);
                } else {
                    turnIntoTransfer(added[partner - bookSize], row);
                }
                ++result.transfers;
                continue;
            }
        }
        if (ids.find(h.id, [&](std::size_t at) { return movementAt(at).id == row.id; })) {
            ++result.invalid;
            continue;
        }
        try {
            ledger.validate(row);
        } catch (const CoreError&) {
            ++result.invalid;
            continue;
        }
        ids.insert(h.id, bookSize + added.size());
        if (pairTransfers) {
            pairs.insert(pairHash(h.amount, bucketOf(row.date), row.kind), bookSize + added.size());
        }
        added.push_back(row);
        ++result.added;
    }

    // All at once: a block holding several partners is cloned and its totals rebuilt once.
    std::sort(pairings.begin(), pairings.end());
    std::vector<std::size_t> partners;
    partners.reserve(pairings.size());
    for (const auto& pairing : pairings) {
        partners.push_back(pairing.first);
    }
    std::size_t next = 0;
    ledger.transactions.modifyEach(
        partners, [&](std::size_t, Transaction& held) { turnIntoTransfer(held, rows[pairings[next++].second]); });
    for (Transaction& t : added) {
        ledger.transactions.push_back(std::move(t));
    }
    return result;
}

} // namespace orvanta
