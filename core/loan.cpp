#include "core/loan.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/json_support.h"

#include <limits>

namespace orvanta {

namespace {
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}
} // namespace

Json Loan::encode() const
{
    Json json {{"id", id.toString()}, {"name", name}, {"principal", DecimalText::encode(principal)},
        {"annualRate", DecimalText::encode(annualRate)}, {"months", months}, {"firstPayment", encodeDate(firstPayment)},
        {"accountID", accountID}, {"categoryID", categoryID}};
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
    orvanta::hashCombine(seed, std::hash<std::string> {}(loan.name));
    orvanta::hashCombine(seed, loan.principal.hash());
    orvanta::hashCombine(seed, loan.annualRate.hash());
    orvanta::hashCombine(seed, std::hash<int> {}(loan.months));
    orvanta::hashCombine(seed, orvanta::hashInstant(loan.firstPayment));
    orvanta::hashCombine(seed, std::hash<std::string> {}(loan.accountID));
    orvanta::hashCombine(seed, std::hash<std::string> {}(loan.categoryID));
    orvanta::hashCombine(seed, loan.recurringRuleID ? 1 : 0);
    if (loan.recurringRuleID)
        orvanta::hashCombine(seed, std::hash<orvanta::Uuid> {}(*loan.recurringRuleID));
    return seed;
}
