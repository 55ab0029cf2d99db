#pragma once
// Accounts and cards of the book, and the errors of accounts, transfers, recurrence and
// categorisation rules.

#include "core/core_error.h"
#include "core/decimal.h"
#include "core/json_support.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct Account {
    static constexpr std::string_view mainID = "principale";

    std::string id; // "principale" or "conto-" + upper-case UUID; not changed once made
    std::string name;
    std::string symbol;
    Decimal openingBalance;
    std::optional<Decimal> lowBalanceThreshold;

    // A new main account each time, its name in the current language.
    static Account main();
    // The twelve symbols offered by the account editor.
    static const std::vector<std::string>& symbols();

    bool isMain() const { return id == mainID; }

    bool operator==(const Account&) const = default;
    std::size_t hash() const;

    Json encode() const;
    static Account decode(const Json& json);
};

enum class KestrinErrorCode {
    emptyName,
    duplicateAccount,
    mainAccount,
    unknownAccount,
    emptyPattern,
    invalidRecurrence,
    transferToSameAccount,
    transferWithoutDestination,
    nameTooLong, // an account name longer than 40 user-perceived characters
};
std::string describeKestrinError(KestrinErrorCode code, const std::string& detail);

class KestrinError : public CodedError<KestrinErrorCode, &describeKestrinError> {
public:
    using Code = KestrinErrorCode;
    using CodedError::CodedError;
    bool operator==(const KestrinError& other) const { return code() == other.code(); }
};

} // namespace orvanta

template <> struct std::hash<orvanta::Account> {
    std::size_t operator()(const orvanta::Account& a) const noexcept { return a.hash(); }
};
