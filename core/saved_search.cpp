/*
 * Turns search criteria and named searches into JSON and back, and hashes both. Writing and
 * reading share the period names of toText, because parsePeriod searches through that function
 * instead of keeping a table of its own. A saved search nests its filter as an object, so its
 * encode, decode and hash each hand that part to the filter's own. An unknown period or kind makes
 * decode throw, so no half-read filter reaches the caller.
 */
#include "core/saved_search.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/json_support.h"
#include "core/text.h"

#include <algorithm>
#include <vector>

namespace orvanta {

namespace {
// Uses the raw tick count of the instant, so equal instants hash equal.
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}

std::optional<Decimal> readBound(const Json& json, std::string_view key)
{
    // Must be a string when present; a string that holds no number is no bound, not an error.
    const auto text = json::optionalString(json, key);
    // A missing key and a text without a number both end as nullopt, so the caller cannot tell
    // them apart.
    return text ? Decimal::parse(*text) : std::nullopt;
}

void hashOptionalInstant(std::size_t& seed, const std::optional<Instant>& t)
{
    // The presence flag goes in first, so an absent date and a date whose own hash is 0 feed the
    // seed differently.
    hashCombine(seed, t ? 1 : 0);
    if (t)
        hashCombine(seed, hashInstant(*t));
}

void hashOptionalDecimal(std::size_t& seed, const std::optional<Decimal>& d)
{
    // Without the flag, a minimum of 5 with no maximum would feed the same sequence as a maximum
    // of 5 with no minimum.
    hashCombine(seed, d ? 1 : 0);
    if (d)
        hashCombine(seed, d->hash());
}
} // namespace

std::string_view toText(TransactionFilter::Period period)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // period left without a name. The return after the switch serves only values outside the
    // enumerators.
    switch (period) {
    case TransactionFilter::Period::all:
        return "all";
    case TransactionFilter::Period::thisMonth:
        return "thisMonth";
    case TransactionFilter::Period::thisYear:
        return "thisYear";
    case TransactionFilter::Period::last12Months:
        return "last12Months";
    case TransactionFilter::Period::custom:
        return "custom";
    }
    return "all";
}

std::optional<TransactionFilter::Period> parsePeriod(std::string_view text)
{
    // The reverse lookup walks allPeriods, so a period added to the enum must join that array too;
    // otherwise encode would write a name that decode refuses. The comparison is case-sensitive:
    // "ThisYear" gives nothing.
    for (auto period : TransactionFilter::allPeriods)
        if (toText(period) == text)
            return period;
    return std::nullopt;
}

Json TransactionFilter::encode() const
{
    // Written in the order of Unicode scalars after canonical normalisation; the set's own byte order
    // differs from it for ids that are not in composed form.
    std::vector<std::string_view> sorted(categoryIDs.begin(), categoryIDs.end());
    // Ids that compare equal here keep the set's order, so equal filters produce the same array.
    std::stable_sort(sorted.begin(), sorted.end(), text::namesLess);
    Json ids = Json::array();
    // The views point into categoryIDs, which stays untouched meanwhile; each id is copied out
    // exactly as stored, since the sort decides only the order.
    for (const auto id : sorted)
        ids.push_back(std::string(id));
    Json json {{"text", text}, {"period", toText(period)}, {"categoryIDs", std::move(ids)},
        {"onlyWithAttachments", onlyWithAttachments}};
    if (customStart)
        json["customStart"] = encodeDate(*customStart);
    if (customEnd)
        json["customEnd"] = encodeDate(*customEnd);
    if (kind)
        json["kind"] = toText(*kind);
    if (minAmount)
        json["minAmount"] = DecimalText::encode(*minAmount);
    if (maxAmount)
        json["maxAmount"] = DecimalText::encode(*maxAmount);
    if (accountID)
        json["accountID"] = *accountID;
    return json;
}

TransactionFilter TransactionFilter::decode(const Json& json)
{
    TransactionFilter filter;
    if (auto text = json::optionalString(json, "text"))
        filter.text = std::move(*text);
    if (auto periodText = json::optionalString(json, "period")) {
        const auto period = parsePeriod(*periodText);
        // A name that is present but unknown is refused rather than left at the default `all`,
        // which would silently widen the search.
        if (!period)
            throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "period",
                "Cannot initialize Period from invalid String value " + *periodText);
        filter.period = *period;
    }
    filter.customStart = json::optionalDate(json, "customStart");
    filter.customEnd = json::optionalDate(json, "customEnd");
    if (auto kindText = json::optionalString(json, "kind")) {
        const auto kind = parseTransactionKind(*kindText);
        if (!kind)
            throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "kind",
                "Cannot initialize TransactionKind from invalid String value " + *kindText);
        filter.kind = *kind;
    }
    if (const Json* ids = json::optional(json, "categoryIDs")) {
        json::expectArray(*ids, "categoryIDs");
        for (const auto& id : *ids) {
            if (!id.is_string())
                throw JsonDecodingError(
                    JsonDecodingError::Kind::typeMismatch, "categoryIDs", "Expected to decode String.");
            // Repeated ids collapse in the set: "a", "b", "a" leaves two entries.
            filter.categoryIDs.insert(id.get<std::string>());
        }
    }
    filter.minAmount = readBound(json, "minAmount");
    filter.maxAmount = readBound(json, "maxAmount");
    filter.onlyWithAttachments = json::optionalBool(json, "onlyWithAttachments").value_or(false);
    filter.accountID = json::optionalString(json, "accountID");
    return filter;
}

Json SavedSearch::encode() const
{
    return Json {{"id", id.toString()}, {"name", name}, {"filter", filter.encode()}};
}

SavedSearch SavedSearch::decode(const Json& json)
{
    SavedSearch search;
    search.id = json::requiredUuid(json, "id");
    search.name = json::requiredString(json, "name");
    const Json& filter = json::required(json, "filter");
    // An empty object passes and decodes to the default filter, since every key inside it is
    // optional.
    json::expectObject(filter, "filter");
    search.filter = TransactionFilter::decode(filter);
    return search;
}

} // namespace orvanta

// Feeds each field that the defaulted operator== compares, in a fixed order. A field added to the
// struct belongs here as well; leaving it out would keep equal filters equal in hash but add
// collisions.
std::size_t std::hash<orvanta::TransactionFilter>::operator()(const orvanta::TransactionFilter& filter) const noexcept
{
    using namespace orvanta;
    std::size_t seed = std::hash<std::string> {}(filter.text);
    hashFeed(seed, toText(filter.period));
    hashOptionalInstant(seed, filter.customStart);
    hashOptionalInstant(seed, filter.customEnd);
    hashCombine(seed, filter.kind ? 1 : 0);
    if (filter.kind)
        hashFeed(seed, *filter.kind);
    // The set is ordered, so equal sets feed their members in the same order.
    hashCombine(seed, filter.categoryIDs.size());
    // The count fed just before marks where the ids end, so they cannot run into the fields that
    // follow.
    for (const auto& id : filter.categoryIDs)
        hashFeed(seed, id);
    hashOptionalDecimal(seed, filter.minAmount);
    hashOptionalDecimal(seed, filter.maxAmount);
    hashCombine(seed, filter.onlyWithAttachments ? 1 : 0);
    hashCombine(seed, filter.accountID ? 1 : 0);
    if (filter.accountID)
        hashFeed(seed, *filter.accountID);
    return seed;
}

// Id and name count along with the criteria, as in operator==, so one filter saved under two names
// makes two distinct keys.
std::size_t std::hash<orvanta::SavedSearch>::operator()(const orvanta::SavedSearch& search) const noexcept
{
    using namespace orvanta;
    std::size_t seed = std::hash<Uuid> {}(search.id);
    hashFeed(seed, search.name);
    hashCombine(seed, std::hash<TransactionFilter> {}(search.filter));
    return seed;
}
