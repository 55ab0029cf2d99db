#include "core/subscriptions.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/subscription_rule.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>
#include <unordered_map>

namespace orvanta {

namespace {

constexpr bool isAsciiLetter(unsigned char c)
{
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

// Bytewise key of pure ASCII text: letters extend the current word (lower-cased), any other byte
// ends it; words of two or more bytes are kept, separated by one space. Returns false, with `out`
// unspecified, at the first byte of 0x80 or above: such text takes the general path.
bool appendAsciiKey(std::string_view note, std::string& out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(note.data());
    const auto* const end = p + note.size();
    while (p != end) {
        while (p != end && !isAsciiLetter(*p)) {
            if (*p >= 0x80) {
                return false;
            }
            ++p;
        }
        const auto* const word = p;
        while (p != end && isAsciiLetter(*p)) {
            ++p;
        }
        const auto length = static_cast<std::size_t>(p - word);
        if (length < 2) {
            continue;
        }
        if (!out.empty()) {
            out += ' ';
        }
        const std::size_t at = out.size();
        out.resize(at + length);
        for (std::size_t i = 0; i < length; ++i) {
            out[at + i] = static_cast<char>(word[i] | 0x20);
        }
    }
    return true;
}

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
    out.reserve(note.size());
    if (!appendAsciiKey(note, out)) {
        return normalizedDescription(note);
    }
    return out;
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
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
    };
    // Each note's key is made once, into a reused buffer; only a new key is copied into the map.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> groupOf;
    std::vector<std::string_view> keys;
    std::vector<std::vector<const Transaction*>> groups;
    std::string key;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (t.kind != TransactionKind::expense || t.isTransfer() || t.date > now) {
                continue;
            }
            key.clear();
            if (!appendAsciiKey(t.note, key)) {
                key = normalizedDescription(t.note);
            }
            auto found = groupOf.find(std::string_view(key));
            if (found == groupOf.end()) {
                found = groupOf.emplace(key, groups.size()).first;
                keys.push_back(found->first); // keys of an unordered_map never move
                groups.emplace_back();
            }
            groups[found->second].push_back(&t);
        }
    });

    std::vector<DetectedSubscription> result;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (auto s = detectSubscription(ledger, keys[g], groups[g], calendar)) {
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
