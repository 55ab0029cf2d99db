#include "core/loan.h"

#include "core/amount_parser.h"
#include "core/json_support.h"

#include <limits>

namespace orvanta {

namespace {
    void mix(std::size_t& seed, std::size_t value)
    {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    std::size_t hashInstant(Instant t) { return std::hash<long long> {}(t.time_since_epoch().count()); }
} // namespace

Json Loan::encode() const
{
    Json json { { "id", id.toString() }, { "name", name }, { "principal", DecimalText::encode(principal) },
        { "annualRate", DecimalText::encode(annualRate) }, { "months", months },
        { "firstPayment", encodeDate(firstPayment) }, { "accountID", accountID }, { "categoryID", categoryID } };
    if (recurringRuleID)
        json["recurringRuleID"] = recurringRuleID->toString();
    return json;
}

Loan Loan::decode(const Json& json)
{
    Loan loan;
    loan.id = json::requiredUuid(json, "id");
    loan.name = json::requiredString(json, "name");
    loan.principal = json::requiredDecimal(json, "principal");
    loan.annualRate = json::requiredDecimal(json, "annualRate");
    const long long months = json::requiredInteger(json, "months");
    if (months < std::numeric_limits<int>::min() || months > std::numeric_limits<int>::max())
        throw JsonDecodingError(
            JsonDecodingError::Kind::dataCorrupted, "months", "Number " + std::to_string(months) + " does not fit.");
    loan.months = static_cast<int>(months);
    loan.firstPayment = json::requiredDate(json, "firstPayment");
    loan.accountID = json::requiredString(json, "accountID");
    loan.categoryID = json::requiredString(json, "categoryID");
    loan.recurringRuleID = json::optionalUuid(json, "recurringRuleID");
    return loan;
}

} // namespace orvanta

std::size_t std::hash<orvanta::Loan>::operator()(const orvanta::Loan& loan) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(loan.id);
    orvanta::mix(seed, std::hash<std::string> {}(loan.name));
    orvanta::mix(seed, loan.principal.hash());
    orvanta::mix(seed, loan.annualRate.hash());
    orvanta::mix(seed, std::hash<int> {}(loan.months));
    orvanta::mix(seed, orvanta::hashInstant(loan.firstPayment));
    orvanta::mix(seed, std::hash<std::string> {}(loan.accountID));
    orvanta::mix(seed, std::hash<std::string> {}(loan.categoryID));
    orvanta::mix(seed, loan.recurringRuleID ? 1 : 0);
    if (loan.recurringRuleID)
        orvanta::mix(seed, std::hash<orvanta::Uuid> {}(*loan.recurringRuleID));
    return seed;
}
