#include "core/search.h"

#include "core/amount_parser.h"
#include "core/core_texts.h"
#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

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

// Containment of an already lower-cased ASCII needle in an ASCII note, A–Z compared as a–z.
bool asciiContains(std::string_view note, std::string_view needle)
{
    if (needle.empty()) {
        return true;
    }
    if (note.size() < needle.size()) {
        return false;
    }
    const char first = needle.front();
    const std::size_t last = note.size() - needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (asciiLower(note[i]) != first) {
            continue;
        }
        std::size_t j = 1;
        while (j < needle.size() && asciiLower(note[i + j]) == needle[j]) {
            ++j;
        }
        if (j == needle.size()) {
            return true;
        }
    }
    return false;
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
    if (text::isAscii(note)) {
        if (asciiNeedle) {
            return asciiContains(note, *asciiNeedle);
        }
        // An ASCII note folds to its own lower case: a text with accents ("caffè") is looked for by its
        // folded form, bytewise, instead of folding every note; a folded text that is still not ASCII
        // is in no ASCII note.
        return foldedTextIsAscii && asciiContains(note, foldedText);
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
// two ordered sets of texts cost a dozen string comparisons per movement over a whole book.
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
            slot(id).verdict.admitted = true;
        for (const std::string& id : query.categoryIDs) {
            Slot& named = slot(id);
            named.verdict.admitted = absent_.admitted || filter.categoryIDs.contains(id);
            named.verdict.named = true;
        }
    }

    CategoryVerdict operator()(std::string_view id) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hashOf(id) & mask;; at = (at + 1) & mask) {
            const Slot& candidate = slots_[at];
            if (!candidate.used)
                return absent_;
            if (candidate.id.size() == id.size() && std::memcmp(candidate.id.data(), id.data(), id.size()) == 0)
                return candidate.verdict;
        }
    }

private:
    struct Slot {
        std::string_view id;
        CategoryVerdict verdict {false, false};
        bool used = false;
    };

    // Category ids are short words: their first and last eight bytes and their length tell them apart,
    // at a fraction of a general string hash's cost.
    static std::size_t hashOf(std::string_view id)
    {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        if (id.size() >= sizeof head) {
            std::memcpy(&head, id.data(), sizeof head);
            std::memcpy(&tail, id.data() + id.size() - sizeof tail, sizeof tail);
        } else {
            std::memcpy(&head, id.data(), id.size());
        }
        std::uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ULL) ^ id.size()) * 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }

    Slot& slot(std::string_view id)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hashOf(id) & mask;; at = (at + 1) & mask) {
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
        for (const Transaction& t : chunk) {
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
