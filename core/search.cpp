#include "core/search.h"

#include "core/amount_parser.h"
#include "core/core_texts.h"
#include "core/text.h"

#include <algorithm>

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

bool TransactionFilter::matches(
    const Transaction& t, const Query& query, const std::optional<DateInterval>& interval) const
{
    if (interval && !interval->contains(t.date)) {
        return false;
    }
    if (kind && t.kind != *kind) {
        return false;
    }
    if (!categoryIDs.empty() && !categoryIDs.contains(t.categoryID)) {
        return false;
    }
    if (minAmount && t.amount < *minAmount) {
        return false;
    }
    if (maxAmount && t.amount > *maxAmount) {
        return false;
    }
    if (onlyWithAttachments && t.attachments.empty()) {
        return false;
    }
    // The destination of a transfer is not looked at: a transfer into the account is not found.
    if (accountID && t.accountID != *accountID) {
        return false;
    }
    if (query.text.empty()) {
        return true;
    }
    return (query.amount && *query.amount == t.amount) || query.categoryIDs.contains(t.categoryID)
        || query.noteContains(t.note);
}

FoundTransactions findTransactions(
    const Ledger& ledger, const TransactionFilter& filter, Instant now, const Calendar& calendar)
{
    const std::optional<DateInterval> interval = filter.dateInterval(now, calendar);
    // The transfer pseudo-category is not among these, so a text never selects transfers by a name.
    const TransactionFilter::Query query(filter.text, ledger.allCategories());
    std::vector<const Transaction*> found;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (filter.matches(t, query, interval)) {
                found.push_back(&t);
            }
        }
    });
    newestFirst(found);
    return FoundTransactions(ledger.transactions, std::move(found));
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
