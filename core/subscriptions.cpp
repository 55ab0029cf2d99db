#include "core/subscriptions.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/subscription_rule.h"
#include "core/text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvanta {

namespace {

constexpr bool isAsciiLetter(unsigned char c)
{
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

constexpr std::size_t notAscii = std::string_view::npos;

// Bytewise key of pure ASCII text into `out`, which has room for note.size() bytes: letters extend
// the current word (lower-cased), any other byte ends it; words of two or more bytes are kept,
// separated by one space. Returns the key's length, or notAscii (with `out` unspecified) when a byte
// is 0x80 or above: such text takes the general path.
// One pass, with no loop per word and no string grown a word at a time: every byte is written at the
// end of the pending word (a letter, or the space that closes it), and a closed word of two letters or
// more is kept by moving the start of the next one past it.
std::size_t asciiKey(std::string_view note, char* out)
{
    const auto* const bytes = reinterpret_cast<const unsigned char*>(note.data());
    std::size_t kept = 0; // length of the key so far, with a space after each kept word
    std::size_t word = 0; // letters of the pending word, written from out[kept]
    unsigned char seen = 0;
    for (std::size_t i = 0; i < note.size(); ++i) {
        const unsigned char c = bytes[i];
        seen |= c;
        const bool letter = isAsciiLetter(c);
        out[kept + word] = letter ? static_cast<char>(c | 0x20) : ' ';
        kept += !letter && word >= 2 ? word + 1 : 0;
        word = letter ? word + 1 : 0;
    }
    if (seen >= 0x80) {
        return notAscii;
    }
    if (word >= 2) {
        return kept + word;
    }
    return kept > 0 ? kept - 1 : 0; // without the space after the last kept word
}

#if defined(__SSE2__)
// asciiKey for notes shorter than 64 bytes, sixteen bytes a step: one mask of the letters, from which
// one-letter words are struck out; the words left are then copied whole, one run of the mask at a time.
// A note is a few words, so this takes a handful of steps where the bytewise loop takes one per byte.
// `out` has room for note.size() + 16 bytes (the words are copied sixteen bytes at a time); returns
// as asciiKey.
std::size_t asciiKeyShort(std::string_view note, char* out)
{
    constexpr std::size_t room = 64;
    const std::size_t size = note.size();
    alignas(16) char mapped[room + 16]; // slack for the copies' reads
    std::uint64_t letters = 0;
    unsigned high = 0;
    const auto step = [&](__m128i bytes, std::size_t at) {
        const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
        // Signed comparisons: bytes beyond ASCII are negative, so never letters.
        const __m128i letter = _mm_and_si128(
            _mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mapped + at),
            _mm_or_si128(_mm_and_si128(letter, lower), _mm_andnot_si128(letter, _mm_set1_epi8(' '))));
        letters |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(letter))) << at;
        high |= static_cast<unsigned>(_mm_movemask_epi8(bytes));
    };
    if (size >= 16) {
        // Whole steps over the note, the last one over its last sixteen bytes: where it overlaps the
        // step before it finds the same letters and writes the same bytes.
        std::size_t at = 0;
        for (; at + 16 <= size; at += 16)
            step(_mm_loadu_si128(reinterpret_cast<const __m128i*>(note.data() + at)), at);
        if (at < size)
            step(_mm_loadu_si128(reinterpret_cast<const __m128i*>(note.data() + size - 16)), size - 16);
    } else {
        // Zeros after the note: neither letters nor beyond ASCII.
        alignas(16) char input[16] = {};
        if (size > 0)
            std::memcpy(input, note.data(), size);
        step(_mm_load_si128(reinterpret_cast<const __m128i*>(input)), 0);
    }
    if (high != 0)
        return notAscii;
    // A letter with no letter on either side is a word of one letter.
    letters &= ~(letters & ~(letters << 1) & ~(letters >> 1));
    std::size_t length = 0;
    while (letters != 0) {
        // Bit 63 is never set (the note is shorter than 64 bytes), so the run ends below it.
        const auto start = static_cast<std::size_t>(std::countr_zero(letters));
        const auto count = static_cast<std::size_t>(std::countr_one(letters >> start));
        for (std::size_t i = 0; i < count; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + length + i),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(mapped + start + i)));
        }
        length += count;
        out[length++] = ' ';
        letters &= letters + (letters & (~letters + 1)); // the run cleared
    }
    return length > 0 ? length - 1 : 0; // without the space after the last word
}
#endif

// The key of any note that takes the bytewise path: asciiKey's contract, with room for
// note.size() + 16 bytes in `out`.
std::size_t fastAsciiKey(std::string_view note, char* out)
{
#if defined(__SSE2__)
    if (note.size() < 64)
        return asciiKeyShort(note, out);
#endif
    return asciiKey(note, out);
}

// The group number of each key, by open addressing over a power-of-two table kept at most half
// full; a book has some hundred keys, so the table stays in the nearest cache. The keys are
// numbered in the order they were first added.
class KeyGroups {
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    KeyGroups()
        : slots_(256)
    { }

    std::uint32_t groupOf(std::string_view key)
    {
        const std::uint64_t h = hashOf(key);
        std::size_t i = h & (slots_.size() - 1);
        for (; slots_[i].group != none; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].hash == h && same(key, keys_[slots_[i].group])) {
                return slots_[i].group;
            }
        }
        const auto g = static_cast<std::uint32_t>(keys_.size());
        keys_.emplace_back(key);
        slots_[i] = {h, g};
        if (2 * keys_.size() > slots_.size()) {
            grow();
        }
        return g;
    }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    // The hash beside the group, so that a probe reads one place; a key is then compared only when
    // its hash matches, which is nearly always the key itself.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t group = none;
    };

    static std::uint64_t load64(const char* p)
    {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }

    // Inline: keys are a few dozen bytes, which a library call costs as much as comparing.
    static bool same(std::string_view a, const std::string& b)
    {
        const std::size_t n = a.size();
        if (n != b.size()) {
            return false;
        }
        if (n < 8) {
            return a == std::string_view(b);
        }
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (load64(a.data() + i) != load64(b.data() + i)) {
                return false;
            }
        }
        return load64(a.data() + n - 8) == load64(b.data() + n - 8);
    }

    // Eight bytes at a time, then a final mix so that the low bits, which pick the slot, depend on
    // all of them.
    static std::uint64_t hashOf(std::string_view key)
    {
        std::uint64_t h = key.size() * 0x9E3779B97F4A7C15ULL;
        std::size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            h = (h ^ load64(key.data() + i)) * 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        std::uint64_t tail = 0;
        for (std::size_t k = 0; i + k < key.size(); ++k) {
            tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(key[i + k])) << (8 * k);
        }
        h = (h ^ tail) * 0x94D049BB133111EBULL;
        return h ^ (h >> 29);
    }
    void grow()
    {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.group == none) {
                continue;
            }
            std::size_t i = slot.hash & (slots_.size() - 1);
            while (slots_[i].group != none) {
                i = (i + 1) & (slots_.size() - 1);
            }
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::string> keys_;
};

icu::BreakIterator& characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !it) {
            throw std::runtime_error("ICU character break iterator unavailable");
        }
        return it;
    }();
    return *iterator;
}

// Calls visit(start, end) for each user-perceived character of valid UTF-8 text.
template <typename Visit> void forEachCharacter(std::string_view s, Visit&& visit)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    // Below U+0300 nothing joins code points into one character but CR LF (two non-letters, so
    // splitting them changes no key): every code point is a character.
    bool simple = true;
    for (int32_t i = 0; i < length && simple;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        simple = c >= 0 && c < 0x300;
    }
    if (simple) {
        for (int32_t i = 0; i < length;) {
            const int32_t start = i;
            U8_FWD_1(bytes, i, length);
            visit(start, i);
        }
        return;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUTF8(&ut, s.data(), static_cast<int64_t>(s.size()), &status);
    icu::BreakIterator& it = characterIterator();
    it.setText(&ut, status);
    if (U_SUCCESS(status)) {
        int32_t start = it.first();
        for (int32_t end = it.next(); end != icu::BreakIterator::DONE; start = end, end = it.next()) {
            visit(start, end);
        }
    }
    utext_close(&ut);
}

bool isLetterAt(std::string_view s, int32_t start)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    int32_t i = start;
    UChar32 c;
    U8_NEXT(bytes, i, static_cast<int32_t>(s.size()), c);
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_ALPHABETIC);
}

struct FrequencyRule {
    RecurringRule::Frequency frequency;
    int lowest;
    int highest;
    std::size_t fewestCharges;
    int tolerance;
};
constexpr FrequencyRule frequencyRules[] = {
    {RecurringRule::Frequency::weekly, 6, 8, 4, 2},
    {RecurringRule::Frequency::monthly, 26, 35, 3, 6},
    {RecurringRule::Frequency::yearly, 350, 380, 2, 20},
};

Instant addingOnePeriod(Instant date, RecurringRule::Frequency frequency, const Calendar& calendar)
{
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        return calendar.addingWeeks(date, 1);
    case RecurringRule::Frequency::monthly:
        return calendar.addingMonths(date, 1);
    case RecurringRule::Frequency::yearly:
        return calendar.addingYears(date, 1);
    }
    return date;
}

// A day number in the calendar's zone: differences count calendar days whatever the time of day.
long long dayNumber(Instant date, const Calendar& calendar)
{
    return calendar.daysBetween(Instant {}, date);
}

} // namespace

std::string normalizedDescription(std::string_view note)
{
    const std::string folded = text::folded(text::isValidUtf8(note) ? note : std::string_view(text::validUtf8(note)));
    std::string out;
    std::string word;
    std::size_t wordCharacters = 0;
    auto endWord = [&] {
        if (wordCharacters >= 2) {
            if (!out.empty()) {
                out += ' ';
            }
            out += word;
        }
        word.clear();
        wordCharacters = 0;
    };
    forEachCharacter(folded, [&](int32_t start, int32_t end) {
        if (isLetterAt(folded, start)) {
            word.append(folded, static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
            ++wordCharacters;
        } else {
            endWord();
        }
    });
    endWord();
    return out;
}

std::string subscriptionKey(std::string_view note)
{
    std::string out;
    appendSubscriptionKey(note, out);
    return out;
}

void appendSubscriptionKey(std::string_view note, std::string& out)
{
    const std::size_t at = out.size();
    out.resize(at + note.size() + 16);
    const std::size_t length = fastAsciiKey(note, out.data() + at);
    if (length == notAscii) {
        out.resize(at);
        out += normalizedDescription(note);
    } else {
        out.resize(at + length);
    }
}

Decimal DetectedSubscription::monthlyAmount() const
{
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        return roundedToCents(amount * Decimal(52) / Decimal(12));
    case RecurringRule::Frequency::monthly:
        return amount;
    case RecurringRule::Frequency::yearly:
        return roundedToCents(amount / Decimal(12));
    }
    return amount;
}

Decimal DetectedSubscription::yearlyAmount() const
{
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        return amount * Decimal(52);
    case RecurringRule::Frequency::monthly:
        return amount * Decimal(12);
    case RecurringRule::Frequency::yearly:
        return amount;
    }
    return amount;
}

bool DetectedSubscription::hasPriceIncrease() const
{
    static const Decimal factor = *Decimal::fromDouble(1.02);
    return previousAmount && *previousAmount > Decimal(0) && amount > *previousAmount * factor;
}

bool DetectedSubscription::isOverdue(Instant on, const Calendar& calendar) const
{
    int grace = 7;
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        grace = 3;
        break;
    case RecurringRule::Frequency::monthly:
        grace = 7;
        break;
    case RecurringRule::Frequency::yearly:
        grace = 20;
        break;
    }
    return on > calendar.addingDays(nextExpected, grace);
}

std::size_t DetectedSubscription::hash() const
{
    std::size_t seed = std::hash<std::string> {}(id);
    hashFeed(seed, name);
    hashFeed(seed, categoryID);
    hashFeed(seed, accountID);
    hashFeed(seed, std::string_view(toText(frequency)));
    hashCombine(seed, amount.hash());
    hashCombine(seed, previousAmount ? 1 : 0);
    if (previousAmount) {
        hashCombine(seed, previousAmount->hash());
    }
    hashFeed(seed, occurrences);
    hashFeed(seed, lastDate.time_since_epoch().count());
    hashFeed(seed, nextExpected.time_since_epoch().count());
    hashFeed(seed, isRecurring);
    return seed;
}

std::optional<DetectedSubscription> detectSubscription(
    const Ledger& ledger, std::string_view key, std::span<const Transaction* const> charges, const Calendar& calendar)
{
    if (key.empty() || ledger.ignoredSubscriptions.contains(key) || charges.size() < 2) {
        return std::nullopt;
    }
    // The spread only grows as charges are added, so a group is dropped as soon as its smallest and
    // largest amounts so far are too far apart; most groups of everyday spending go after a few charges.
    const Decimal* smallest = &charges.front()->amount;
    const Decimal* largest = smallest;
    for (const Transaction* t : charges.subspan(1)) {
        if (t->amount < *smallest) {
            smallest = &t->amount;
        } else if (t->amount > *largest) {
            largest = &t->amount;
        } else {
            continue;
        }
        if (*smallest * Decimal(2) < *largest) {
            return std::nullopt;
        }
    }
    std::vector<Decimal> amounts;
    amounts.reserve(charges.size());
    for (const Transaction* t : charges) {
        amounts.push_back(t->amount);
    }
    std::sort(amounts.begin(), amounts.end());
    const Decimal median = amounts[amounts.size() / 2];
    const double limit = 0.25 * median.doubleValue();
    for (const Decimal& a : amounts) {
        if (std::abs((a - median).doubleValue()) > limit) {
            return std::nullopt;
        }
    }

    std::vector<const Transaction*> ordered(charges.begin(), charges.end());
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const Transaction* a, const Transaction* b) { return a->date < b->date; });
    std::vector<long long> intervals;
    intervals.reserve(ordered.size() - 1);
    long long previousDay = dayNumber(ordered.front()->date, calendar);
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        const long long d = dayNumber(ordered[i]->date, calendar);
        intervals.push_back(d - previousDay);
        previousDay = d;
    }
    std::vector<long long> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    const long long medianInterval = sorted[sorted.size() / 2];
    const FrequencyRule* rule = nullptr;
    for (const FrequencyRule& r : frequencyRules) {
        if (medianInterval >= r.lowest && medianInterval <= r.highest) {
            rule = &r;
        }
    }
    if (!rule || ordered.size() < rule->fewestCharges) {
        return std::nullopt;
    }
    const auto regular = std::count_if(intervals.begin(), intervals.end(),
        [&](long long i) { return std::llabs(i - medianInterval) <= rule->tolerance; });
    if (static_cast<double>(regular) < 0.75 * static_cast<double>(intervals.size())) {
        return std::nullopt;
    }

    const Transaction& latest = *ordered.back();
    DetectedSubscription s;
    s.id = std::string(key);
    s.name = latest.note;
    s.categoryID = latest.categoryID;
    s.accountID = latest.accountID;
    s.frequency = rule->frequency;
    s.amount = latest.amount;
    s.previousAmount = ordered[ordered.size() - 2]->amount;
    s.occurrences = static_cast<long long>(ordered.size());
    s.lastDate = latest.date;
    s.nextExpected = addingOnePeriod(latest.date, rule->frequency, calendar);
    s.isRecurring = latest.recurringRuleID.has_value();
    return s;
}

std::vector<DetectedSubscription> detectedSubscriptions(const Ledger& ledger, Instant now, const Calendar& calendar)
{
    // Each charge is kept with its group's number (groups numbered in the order their key first
    // appears); the charges are then laid out group by group, in book order within each, in one array.
    struct Charge {
        const Transaction* transaction;
        std::uint32_t group;
    };
    std::vector<Charge> charges;
    charges.reserve(ledger.transactions.size());
    KeyGroups groups;
    std::string buffer; // the key of each note in turn, written without clearing what was there
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (t.kind != TransactionKind::expense || t.isTransfer() || t.date > now) {
                continue;
            }
            const std::string_view note = t.note.view();
            if (buffer.size() < note.size() + 16) {
                buffer.resize(2 * note.size() + 16);
            }
            const std::size_t length = fastAsciiKey(note, buffer.data());
            const std::uint32_t group = length == notAscii ? groups.groupOf(normalizedDescription(note))
                                                           : groups.groupOf(std::string_view(buffer.data(), length));
            charges.push_back({&t, group});
        }
    });

    const std::vector<std::string>& keys = groups.keys();
    std::vector<std::size_t> groupStart(keys.size() + 1, 0);
    for (const Charge& c : charges) {
        ++groupStart[c.group + 1];
    }
    for (std::size_t g = 0; g < keys.size(); ++g) {
        groupStart[g + 1] += groupStart[g];
    }
    std::vector<const Transaction*> grouped(charges.size());
    {
        std::vector<std::size_t> next(groupStart.begin(), groupStart.end() - 1);
        for (const Charge& c : charges) {
            grouped[next[c.group]++] = c.transaction;
        }
    }

    const std::span<const Transaction* const> all(grouped);
    std::vector<DetectedSubscription> result;
    for (std::size_t g = 0; g < keys.size(); ++g) {
        const auto members = all.subspan(groupStart[g], groupStart[g + 1] - groupStart[g]);
        if (auto s = detectSubscription(ledger, keys[g], members, calendar)) {
            result.push_back(std::move(*s));
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const DetectedSubscription& a, const DetectedSubscription& b) {
        const Decimal ya = a.yearlyAmount();
        const Decimal yb = b.yearlyAmount();
        if (ya != yb) {
            return ya > yb;
        }
        return text::namesLess(a.name, b.name);
    });
    return result;
}

void ignoreSubscription(Ledger& ledger, std::string id)
{
    ledger.ignoredSubscriptions.insert(std::move(id));
}

void restoreIgnoredSubscriptions(Ledger& ledger)
{
    ledger.ignoredSubscriptions.clear();
}

bool hasRecurringRule(const Ledger& ledger, const DetectedSubscription& subscription)
{
    return std::any_of(ledger.recurringRules.begin(), ledger.recurringRules.end(), [&](const RecurringRule& rule) {
        return rule.kind == TransactionKind::expense && !rule.transferToAccountID && rule.note == subscription.name
            && rule.accountID == subscription.accountID && rule.categoryID == subscription.categoryID
            && rule.frequency == subscription.frequency;
    });
}

void createRecurringRule(Ledger& ledger, const DetectedSubscription& subscription)
{
    // A second rule would post every charge twice.
    if (hasRecurringRule(ledger, subscription))
        return;
    RecurringRule rule;
    rule.id = Uuid::random();
    rule.kind = TransactionKind::expense;
    rule.amount = subscription.amount;
    rule.categoryID = subscription.categoryID;
    rule.accountID = subscription.accountID;
    rule.note = subscription.name;
    rule.frequency = subscription.frequency;
    rule.startDate = subscription.nextExpected;
    saveRecurringRule(ledger, std::move(rule));
}

} // namespace orvanta
