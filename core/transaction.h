#pragma once
// One movement of the book. Transfers are expenses with a destination account and the category
// "giroconto"; there is no transfer kind.

#include "core/attachment.h"
#include "core/calendar.h"
#include "core/decimal.h"
#include "core/interned_text.h"
#include "core/json_support.h"
#include "core/shared_expense.h"
#include "core/shared_text.h"
#include "core/uuid.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

enum class TransactionKind : std::uint8_t { expense, income };

inline constexpr std::array<TransactionKind, 2> allTransactionKinds {TransactionKind::expense, TransactionKind::income};
// "expense" / "income".
std::string_view toText(TransactionKind kind);
// Exact text form only; anything else gives no kind.
std::optional<TransactionKind> parseTransactionKind(std::string_view text);

struct Transaction {
    // The members engines read in their scans come first, so that a scan touches few cache lines
    // (amount, date, the transfer flag, category and kind share the first two); the byte-sized
    // members sit together so that no padding is wasted (a book holds one of these per movement).
    // The constructor takes the values in the record's own order.
    Decimal amount; // euro, positive in a valid movement; the direction comes from kind
    Instant date {};
    std::optional<InternedText> transferToAccountID; // present exactly on transfers
    InternedText categoryID;
    TransactionKind kind = TransactionKind::expense;
    std::optional<Uuid> recurringRuleID;
    Uuid id;
    InternedText accountID = mainAccount(); // the main account
    SharedText note;
    std::vector<Attachment> attachments;
    std::vector<PersonShare> shares;
    std::optional<std::string> currency; // ISO 4217 code of a foreign currency
    std::optional<Decimal> originalAmount; // the amount in that currency

    Transaction() = default;
    Transaction(Uuid id, TransactionKind kind, Decimal amount, Instant date, std::string categoryID, std::string note,
        std::vector<Attachment> attachments, std::string accountID, std::optional<Uuid> recurringRuleID,
        std::optional<std::string> transferToAccountID, std::vector<PersonShare> shares,
        std::optional<std::string> currency, std::optional<Decimal> originalAmount);

    bool isTransfer() const { return transferToAccountID.has_value(); }
    bool countsAsIncomeOrExpense() const { return !transferToAccountID.has_value(); }
    Decimal signedAmount() const { return kind == TransactionKind::income ? amount : -amount; }

    bool operator==(const Transaction& other) const;
    std::size_t hash() const;

    // Reading checks types only; no rule of the book runs here.
    Json encode() const;
    static Transaction decode(const Json& json);

private:
    // Interned once, not once per movement made.
    static InternedText mainAccount()
    {
        static const InternedText id("principale");
        return id;
    }
};

} // namespace orvanta

template <> struct std::hash<orvanta::TransactionKind> {
    std::size_t operator()(orvanta::TransactionKind k) const noexcept
    {
        return std::hash<std::string_view> {}(orvanta::toText(k));
    }
};
template <> struct std::hash<orvanta::Transaction> {
    std::size_t operator()(const orvanta::Transaction& t) const noexcept { return t.hash(); }
};
