#include "core/search.h"

#include "core/amount_parser.h"
#include "core/core_texts.h"
#include "core/interned_text.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvanta {

std::string describeSearchError(SearchErrorCode code, const std::string&)
{
    switch (code) {
    case SearchErrorCode::emptyName:
        return coreText("Scrivi un nome per la ricerca.");
    }
    return {};
}

namespace {

// The platform's distant past and future (1 January of the years 1 and 4001, UTC): the open ends
// of a custom period.
constexpr Instant distantPast {std::chrono::seconds(-62'135'596'800)};
constexpr Instant distantFuture {std::chrono::seconds(64'092'211'200)};

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}

// What a note holds for a lower-cased ASCII needle, A–Z read as a–z; a note with any byte beyond ASCII
// is left to the folding search.
enum class AsciiVerdict { found, absent, notAscii };

#if defined(__SSE2__)
// Sixteen places a step, as the word-at-a-time search below does eight: the needle's first two bytes
// compared at once, the ASCII test of the bytes read folded in. A note of a few dozen bytes takes three
// steps and no copy: the last step reads the note's last sixteen bytes again, overlapping the step
// before, and counts only the places not looked at yet.
AsciiVerdict asciiSearchWide(std::string_view note, std::string_view needle)
{
    const std::size_t size = note.size();
    const std::size_t last = size - needle.size(); // the last place the needle can start
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle.size() > 1 ? needle[1] : '\0');
    const auto lowered = [](__m128i bytes) {
        // Signed comparisons: bytes beyond ASCII are negative and left alone (the note then goes to
        // the folding search anyway).
        const __m128i upper = _mm_and_si128(
            _mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
        return _mm_or_si128(bytes, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
    };
    const auto load = [](const char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); };
    const auto fitsAt = [&](std::size_t place) {
        for (std::size_t j = 2; j < needle.size(); ++j) {
            if (asciiLower(note[place + j]) != needle[j]) {
                return false;
            }
        }
        return true;
    };
    bool found = false;
    for (std::size_t at = 0; at < size; at += 16) {
        // The sixteen bytes from `start` and the sixteen after its first; bit i of a mask is place start + i.
        std::size_t start = at;
        __m128i here;
        __m128i next;
        if (at + 17 <= size) {
            here = load(note.data() + at);
            next = load(note.data() + at + 1);
        } else if (size >= 16) {
            start = size - 16;
            here = load(note.data() + start);
            next = _mm_srli_si128(here, 1); // the place past the end is masked off below
        } else {
            std::array<char, 32> padded {};
            std::memcpy(padded.data(), note.data(), size);
            here = load(padded.data());
            next = load(padded.data() + 1);
        }
        // Every byte of the note is among some step's first sixteen.
        if (_mm_movemask_epi8(here) != 0) {
            return AsciiVerdict::notAscii;
        }
        if (found || last < at) {
            continue; // only the ASCII test is left for these bytes
        }
        __m128i matches = _mm_cmpeq_epi8(lowered(here), first);
        if (needle.size() > 1) {
            matches = _mm_and_si128(matches, _mm_cmpeq_epi8(lowered(next), second));
        }
        auto places = static_cast<unsigned>(_mm_movemask_epi8(matches));
        places &= ~((1u << (at - start)) - 1);
        if (last < start + 15) {
            places &= (1u << (last - start + 1)) - 1;
        }
        for (; places != 0 && !found; places &= places - 1) {
            found = fitsAt(start + static_cast<std::size_t>(std::countr_zero(places)));
        }
    }
    return found ? AsciiVerdict::found : AsciiVerdict::absent;
}
#else
constexpr std::uint64_t everyByte = 0x0101010101010101ULL;
constexpr std::uint64_t highBits = 0x8080808080808080ULL;

std::uint64_t loadWord(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word); // byte i of the text in bits 8i..8i+7, as below
    }
    return word;
}

// A word of ASCII bytes with A–Z lowered. Adding 0x80 - 'A' (or 0x80 - 'Z' - 1) to a byte below 0x80
// sets its high bit exactly when the byte is at least 'A' (above 'Z'), and carries into no neighbour.
std::uint64_t asciiLowered(std::uint64_t word)
{
    const std::uint64_t upper = (word + everyByte * (0x80 - 'A')) & ~(word + everyByte * (0x80 - 'Z' - 1)) & highBits;
    return word | (upper >> 2);
}

// The high bit of every zero byte of the word, and no other bit.
std::uint64_t zeroBytes(std::uint64_t word)
{
    return ~(((word & ~highBits) + ~highBits) | word | ~highBits);
}
#endif

// Word-at-a-time search: the needle's first two bytes are tested at eight places of the note at once,
// with the ASCII test of those bytes folded in; a byte-by-byte loop spent most of a whole-book search.
AsciiVerdict asciiSearch(std::string_view note, std::string_view needle)
{
    if (needle.empty()) {
        return text::isAscii(note) ? AsciiVerdict::found : AsciiVerdict::notAscii;
    }
    const std::size_t size = note.size();
    if (size < needle.size()) {
        return text::isAscii(note) ? AsciiVerdict::absent : AsciiVerdict::notAscii;
    }
#if defined(__SSE2__)
    return asciiSearchWide(note, needle);
#else
    const std::size_t last = size - needle.size(); // the last place the needle can start
    const std::uint64_t first = everyByte * static_cast<unsigned char>(needle[0]);
    const std::uint64_t second = needle.size() > 1 ? everyByte * static_cast<unsigned char>(needle[1]) : 0;
    const auto fitsAt = [&](std::size_t place) {
        for (std::size_t j = 2; j < needle.size(); ++j) {
            if (asciiLower(note[place + j]) != needle[j]) {
                return false;
            }
        }
        return true;
    };
    // Eight places a step, `at`..`at + 7`, from the bytes `at`..`at + 8`; the last step reads a copy
    // padded with zeros, and the mask keeps places past `last` (and so the padding) out.
    std::array<char, 16> tail {};
    std::size_t at = 0;
    for (; at <= last; at += 8) {
        const char* bytes = note.data() + at;
        if (at + 9 > size) {
            std::memcpy(tail.data(), bytes, size - at);
            bytes = tail.data();
        }
        const std::uint64_t here = loadWord(bytes);
        const std::uint64_t next = loadWord(bytes + 1);
        if (((here | next) & highBits) != 0) {
            return AsciiVerdict::notAscii;
        }
        std::uint64_t places = zeroBytes(asciiLowered(here) ^ first);
        if (needle.size() > 1) {
            places &= zeroBytes(asciiLowered(next) ^ second);
        }
        if (last < at + 7) {
            places &= (std::uint64_t {1} << (8 * (last - at + 1))) - 1;
        }
        for (; places != 0; places &= places - 1) {
            if (fitsAt(at + static_cast<std::size_t>(std::countr_zero(places)) / 8)) {
                return text::isAscii(note.substr(at)) ? AsciiVerdict::found : AsciiVerdict::notAscii;
            }
        }
    }
    // No place is left: the bytes not read yet are only tested for ASCII.
    return text::isAscii(note.substr(std::min(at, size))) ? AsciiVerdict::absent : AsciiVerdict::notAscii;
#endif
}

// Newest first, movements of one date in book order. A book kept in date order, the usual case, turns
// in one pass: the whole list reversed, then each run of one date reversed back.
void newestFirst(std::vector<const Transaction*>& found)
{
    const auto older = [](const Transaction* a, const Transaction* b) { return a->date < b->date; };
    if (!std::is_sorted(found.begin(), found.end(), older)) {
        std::stable_sort(
            found.begin(), found.end(), [&](const Transaction* a, const Transaction* b) { return older(b, a); });
        return;
    }
    std::reverse(found.begin(), found.end());
    for (auto run = found.begin(); run != found.end();) {
        const Instant date = (*run)->date;
        const auto end = std::find_if(run, found.end(), [&](const Transaction* t) { return t->date != date; });
        std::reverse(run, end);
        run = end;
    }
}

} // namespace

TransactionFilter::Query::Query(std::string_view typed, std::span<const TransactionCategory> categories)
    : text(text::trimmedSpacesAndTabs(typed))
{
    if (text::isAscii(text)) {
        std::string needle = text;
        for (char& c : needle) {
            c = asciiLower(c);
        }
        asciiNeedle = std::move(needle);
    }
    foldedText = text::folded(text);
    foldedTextIsAscii = text::isAscii(foldedText);
    amount = AmountParser::parseDecimal(text);
    if (!text.empty()) {
        for (const TransactionCategory& category : categories) {
            if (text::containsFolded(category.name, text)) {
                categoryIDs.insert(category.id);
            }
        }
    }
}

bool TransactionFilter::Query::noteContains(std::string_view note) const
{
    // An ASCII note folds to its own lower case: a text with accents ("caffè") is looked for by its folded
    // form, bytewise, instead of folding every note; a folded text that is still not ASCII is in no
    // ASCII note.
    const std::string* needle = asciiNeedle ? &*asciiNeedle : foldedTextIsAscii ? &foldedText : nullptr;
    if (needle != nullptr) {
        const AsciiVerdict verdict = asciiSearch(note, *needle);
        if (verdict != AsciiVerdict::notAscii) {
            return verdict == AsciiVerdict::found;
        }
    } else if (text::isAscii(note)) {
        return false;
    }
    return text::containsPrefolded(text::folded(note), foldedText);
}

std::optional<DateInterval> TransactionFilter::dateInterval(Instant now, const Calendar& calendar) const
{
    switch (period) {
    case Period::all:
        return std::nullopt;
    case Period::thisMonth:
        return calendar.monthInterval(now);
    case Period::thisYear:
        return calendar.yearInterval(now);
    case Period::last12Months: {
        const DateInterval month = calendar.monthInterval(now);
        return DateInterval {calendar.addingMonths(month.start, -11), month.end};
    }
    case Period::custom: {
        const Instant start = customStart ? calendar.startOfDay(*customStart) : distantPast;
        Instant end = customEnd ? calendar.addingDays(calendar.startOfDay(*customEnd), 1) : distantFuture;
        // A start after the end admits nothing.
        end = std::max(end, start);
        return DateInterval {start, end};
    }
    }
    return std::nullopt;
}

namespace {

// What the filter makes of a movement's category: admitted by the chosen categories, and named by the
// text (a category whose name contains it).
struct CategoryVerdict {
    bool admitted = true;
    bool named = false;
};

template <typename VerdictOf>
bool matchesWith(const TransactionFilter& filter, const Transaction& t, const TransactionFilter::Query& query,
    const std::optional<DateInterval>& interval, const VerdictOf& verdictOf)
{
    if (interval && !interval->contains(t.date)) {
        return false;
    }
    if (filter.kind && t.kind != *filter.kind) {
        return false;
    }
    const CategoryVerdict category = verdictOf(t.categoryID);
    if (!category.admitted) {
        return false;
    }
    if (filter.minAmount && t.amount < *filter.minAmount) {
        return false;
    }
    if (filter.maxAmount && t.amount > *filter.maxAmount) {
        return false;
    }
    if (filter.onlyWithAttachments && t.attachments().empty()) {
        return false;
    }
    // The destination of a transfer is not looked at: a transfer into the account is not found.
    if (filter.accountID && t.accountID != *filter.accountID) {
        return false;
    }
    if (query.text.empty()) {
        return true;
    }
    return (query.amount && *query.amount == t.amount) || category.named || query.noteContains(t.note);
}

// The verdicts of every category the filter or the text names, looked up once per movement by hash:
// two ordered sets of texts cost a dozen string comparisons per movement over a whole book. Keyed by
// the interned id, whose hash is kept with it and whose equality is one pointer: a movement's category
// is found without reading its text.
class CategoryVerdicts {
public:
    CategoryVerdicts(const TransactionFilter& filter, const TransactionFilter::Query& query)
        : absent_ {filter.categoryIDs.empty(), false}
    {
        std::size_t capacity = 16;
        while (capacity < 2 * (filter.categoryIDs.size() + query.categoryIDs.size()))
            capacity *= 2;
        slots_.resize(capacity);
        for (const std::string& id : filter.categoryIDs)
            slot(InternedText(id)).verdict.admitted = true;
        for (const std::string& id : query.categoryIDs) {
            Slot& named = slot(InternedText(id));
            named.verdict.admitted = absent_.admitted || filter.categoryIDs.contains(id);
            named.verdict.named = true;
        }
    }

    CategoryVerdict operator()(InternedText id) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = id.hash() & mask;; at = (at + 1) & mask) {
            const Slot& candidate = slots_[at];
            if (!candidate.used)
                return absent_;
            if (candidate.id == id)
                return candidate.verdict;
        }
    }

private:
    struct Slot {
        InternedText id;
        CategoryVerdict verdict {false, false};
        bool used = false;
    };

    Slot& slot(InternedText id)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = id.hash() & mask;; at = (at + 1) & mask) {
            Slot& candidate = slots_[at];
            if (!candidate.used) {
                candidate.id = id;
                candidate.used = true;
                return candidate;
            }
            if (candidate.id == id)
                return candidate;
        }
    }

    CategoryVerdict absent_;
    std::vector<Slot> slots_;
};

} // namespace

bool TransactionFilter::matches(
    const Transaction& t, const Query& query, const std::optional<DateInterval>& interval) const
{
    return matchesWith(*this, t, query, interval, [&](const std::string& id) {
        return CategoryVerdict {categoryIDs.empty() || categoryIDs.contains(id), query.categoryIDs.contains(id)};
    });
}

FoundTransactions::FoundTransactions(TransactionList source, std::vector<const Transaction*> found, Totals totals)
    : source_(std::move(source))
    , found_(std::move(found))
    , totals_(totals)
{
    std::unordered_set<const char*> categories;
    for (const Transaction* t : found_) {
        if (categories.insert(t->categoryID.data()).second)
            widest_.categories.push_back(t);
        if (!widest_.amount || widest_.amount->amount < t->amount)
            widest_.amount = t;
        if (t->currency() && (!widest_.foreignAmount || widest_.foreignAmount->amount < t->amount))
            widest_.foreignAmount = t;
        if (!widest_.note || widest_.note->note.view().size() < t->note.view().size())
            widest_.note = t;
    }
}

std::optional<FoundTransactions> findTransactions(const Ledger& ledger, const TransactionFilter& filter,
    Instant now, const Calendar& calendar, std::stop_token stop)
{
    // A stop is rare and the check an atomic load: once per this many movements costs nothing measurable.
    constexpr std::size_t movementsPerStopCheck = 4096;
    const std::optional<DateInterval> interval = filter.dateInterval(now, calendar);
    // The transfer pseudo-category is not among these, so a text never selects transfers by a name.
    const TransactionFilter::Query query(filter.text, ledger.allCategories());
    const CategoryVerdicts verdicts(filter, query);
    std::vector<const Transaction*> found;
    FoundTransactions::Totals totals;
    const TransactionList& movements = ledger.transactions;
    std::size_t sinceCheck = 0;
    for (std::size_t c = 0; c < movements.chunkCount(); ++c) {
        const std::span<const Transaction> chunk = movements.chunk(c);
        if (sinceCheck >= movementsPerStopCheck) {
            if (stop.stop_requested())
                return std::nullopt;
            sinceCheck = 0;
        }
        sinceCheck += chunk.size();
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            // Both cache lines of every movement are read, and for a text its note, which lives
            // elsewhere: asked for a few movements ahead, they are at hand when their turn comes instead
            // of each costing a wait for memory. The note's address comes from a movement asked for
            // earlier. (Written here, not in a function: GCC drops a call that only prefetches.)
            if (i + 8 < chunk.size()) {
                const auto* ahead = reinterpret_cast<const char*>(&chunk[i + 8]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            if (i + 4 < chunk.size()) {
                __builtin_prefetch(chunk[i + 4].note.data());
            }
            const Transaction& t = chunk[i];
            if (matchesWith(filter, t, query, interval, verdicts)) {
                found.push_back(&t);
                (t.kind == TransactionKind::income ? totals.income : totals.expenses) += t.amount;
            }
        }
    }
    if (stop.stop_requested())
        return std::nullopt;
    newestFirst(found);
    return FoundTransactions(movements, std::move(found), totals);
}

FoundTransactions findTransactions(
    const Ledger& ledger, const TransactionFilter& filter, Instant now, const Calendar& calendar)
{
    // A token no one can stop: the search always answers.
    return *findTransactions(ledger, filter, now, calendar, std::stop_token());
}

std::vector<Transaction> search(
    const Ledger& ledger, const TransactionFilter& filter, Instant now, const Calendar& calendar)
{
    return findTransactions(ledger, filter, now, calendar).copies();
}

void saveSearch(Ledger& ledger, SavedSearch search)
{
    search.name = text::trimmed(search.name);
    if (search.name.empty()) {
        throw SearchError(SearchError::Code::emptyName);
    }
    auto& searches = ledger.savedSearches;
    const auto existing
        = std::find_if(searches.begin(), searches.end(), [&](const SavedSearch& s) { return s.id == search.id; });
    if (existing != searches.end()) {
        *existing = std::move(search);
    } else {
        searches.push_back(std::move(search));
    }
}

void deleteSavedSearch(Ledger& ledger, Uuid id)
{
    std::erase_if(ledger.savedSearches, [&](const SavedSearch& s) { return s.id == id; });
}

} // namespace orvanta
