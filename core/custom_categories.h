#pragma once
// The user's own categories and the monthly budgets: operations on a Ledger, each throwing before it
// changes anything.

#include "core/core_error.h"
#include "core/ledger.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvanta {

enum class CategoryErrorCode { emptyName, nameTooLong, duplicateName, notCustom };
std::string describeCategoryError(CategoryErrorCode code, const std::string& detail);

class CategoryError : public CodedError<CategoryErrorCode, &describeCategoryError> {
public:
    using Code = CategoryErrorCode;
    using CodedError::CodedError;
    bool operator==(const CategoryError& other) const { return code() == other.code(); }
};

// Longest name, in user-perceived characters.
inline constexpr std::size_t maxCategoryNameLength = 40;

// Appends a category named `name` (trimmed) with a new "custom-" id and returns it.
TransactionCategory addCustomCategory(Ledger& ledger, std::string_view name, std::string symbol, TransactionKind kind);
// Renames a custom category and changes its symbol; its id, kind and position stay.
void updateCustomCategory(Ledger& ledger, std::string_view id, std::string_view name, std::string symbol);
// Moves its movements and recurring rules to the catch-all category of its kind, drops its budget and
// removes it; returns how many movements moved.
std::size_t deleteCustomCategory(Ledger& ledger, std::string_view id);
// Stores an amount above zero as the category's monthly budget; no amount, zero or less removes it.
void setBudget(Ledger& ledger, std::optional<Decimal> amount, std::string_view categoryID);
// How many movements each category holds, in one pass over the book; categories without any are absent.
std::unordered_map<std::string, std::size_t> transactionCountsByCategory(const Ledger& ledger);
// How many recurring rules post into the category.
std::size_t recurringRuleCount(const Ledger& ledger, std::string_view categoryID);

} // namespace orvanta
