#include "core/recurring_rule.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/json_support.h"

namespace orvanta {

namespace {
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}
} // namespace

std::string_view toText(RecurringRule::Frequency frequency)
{
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        return "weekly";
    case RecurringRule::Frequency::monthly:
        return "monthly";
    case RecurringRule::Frequency::yearly:
        return "yearly";
    }
    return "monthly";
}

std::optional<RecurringRule::Frequency> parseFrequency(std::string_view text)
{
    for (auto frequency : RecurringRule::allFrequencies)
        if (toText(frequency) == text)
            return frequency;
    return std::nullopt;
}

Json RecurringRule::encode() const
{
    Json json {{"id", id.toString()}, {"kind", toText(kind)}, {"amount", DecimalText::encode(amount)},
        {"category", categoryID}, {"account", accountID}, {"note", note}, {"frequency", toText(frequency)},
        {"startDate", encodeDate(startDate)}};
    if (transferToAccountID)
        json["transferTo"] = *transferToAccountID;
    if (endDate)
        json["endDate"] = encodeDate(*endDate);
    if (lastGenerated)
        json["lastGenerated"] = encodeDate(*lastGenerated);
    return json;
}

RecurringRule RecurringRule::decode(const Json& json)
{
    RecurringRule rule;
    rule.id = json::requiredUuid(json, "id");
    const std::string kindText = json::requiredString(json, "kind");
    const auto kind = parseTransactionKind(kindText);
    if (!kind)
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "kind",
            "Cannot initialize TransactionKind from invalid String value " + kindText);
    rule.kind = *kind;
    rule.amount = json::requiredDecimal(json, "amount");
    rule.categoryID = json::requiredString(json, "category");
    rule.accountID = json::optionalString(json, "account").value_or("principale");
    rule.note = json::optionalString(json, "note").value_or(std::string {});
    rule.transferToAccountID = json::optionalString(json, "transferTo");
    const std::string frequencyText = json::requiredString(json, "frequency");
    const auto frequency = parseFrequency(frequencyText);
    if (!frequency)
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "frequency",
            "Cannot initialize Frequency from invalid String value " + frequencyText);
    rule.frequency = *frequency;
    rule.startDate = json::requiredDate(json, "startDate");
    rule.endDate = json::optionalDate(json, "endDate");
    rule.lastGenerated = json::optionalDate(json, "lastGenerated");
    return rule;
}

} // namespace orvanta

std::size_t std::hash<orvanta::RecurringRule>::operator()(const orvanta::RecurringRule& rule) const noexcept
{
    using orvanta::hashCombine;
    using orvanta::hashFeed;
    using orvanta::hashInstant;
    std::size_t seed = std::hash<orvanta::Uuid> {}(rule.id);
    hashFeed(seed, rule.kind);
    hashCombine(seed, rule.amount.hash());
    hashFeed(seed, rule.categoryID);
    hashFeed(seed, rule.accountID);
    hashFeed(seed, rule.note);
    hashCombine(seed, rule.transferToAccountID ? 1 : 0);
    if (rule.transferToAccountID)
        hashFeed(seed, *rule.transferToAccountID);
    hashCombine(seed, static_cast<std::size_t>(rule.frequency));
    hashCombine(seed, hashInstant(rule.startDate));
    hashCombine(seed, rule.endDate ? 1 : 0);
    if (rule.endDate)
        hashCombine(seed, hashInstant(*rule.endDate));
    hashCombine(seed, rule.lastGenerated ? 1 : 0);
    if (rule.lastGenerated)
        hashCombine(seed, hashInstant(*rule.lastGenerated));
    return seed;
}
