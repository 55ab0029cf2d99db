#pragma once
// Categories: the thirteen built-in ones every book has, the transfer pseudo-category "giroconto",
// and the user's own categories whose ids begin with "custom-".

#include "core/json_support.h"
#include "core/transaction.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct TransactionCategory {
    static constexpr std::string_view transferID = "giroconto";
    static constexpr std::string_view otherExpenseID = "altre-uscite";
    static constexpr std::string_view otherIncomeID = "altre-entrate";
    static constexpr std::string_view salaryID = "stipendio";
    static constexpr std::string_view customPrefix = "custom-";

    std::string id; // not changed once the category is made
    std::string name;
    std::string symbol;
    TransactionKind kind = TransactionKind::expense;

    // The thirteen built-in categories in their fixed order, names in the process's language
    // (looked up once, on first use).
    static const std::vector<TransactionCategory>& defaults();
    // The transfer pseudo-category; its name is looked up afresh each time.
    static TransactionCategory transfer();
    // The catch-all category id of a kind.
    static std::string_view otherID(TransactionKind kind);
    // The 42 symbols offered for custom categories.
    static const std::vector<std::string>& symbols();
    // "custom-" followed by a new upper-case UUID.
    static std::string makeCustomID();

    bool isCustom() const { return id.starts_with(customPrefix); }

    bool operator==(const TransactionCategory&) const = default;
    std::size_t hash() const;

    Json encode() const;
    static TransactionCategory decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::TransactionCategory> {
    std::size_t operator()(const orvanta::TransactionCategory& c) const noexcept { return c.hash(); }
};
