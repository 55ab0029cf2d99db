#pragma once
// A loan repaid in equal monthly instalments. Its constraints (principal above zero, rate not
// negative, at least one month) are checked when the ledger saves it, not by the record.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/uuid.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace orvanta {

using Json = nlohmann::json;

struct Loan {
    Uuid id;
    std::string name;
    Decimal principal;
    Decimal annualRate; // percent a year: 5 means 5 %
    int months = 1;
    Instant firstPayment {};
    std::string accountID;
    std::string categoryID;
    std::optional<Uuid> recurringRuleID; // the rule that posts the instalments

    bool operator==(const Loan&) const = default;

    // Every key written and required except "recurringRuleID" (only when set; absent or null: none).
    // "principal" and "annualRate" are decimal texts, "months" an integer.
    Json encode() const;
    static Loan decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::Loan> {
    std::size_t operator()(const orvanta::Loan& loan) const noexcept;
};
