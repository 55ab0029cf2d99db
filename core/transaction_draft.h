#pragma once
// The editable form of a movement: what the editor and the quick-add form change, with the amounts as
// the texts the user types. It validates nothing but the amount; the book's rules run when the
// movement made from it is added or updated.

#include "core/attachment.h"
#include "core/calendar.h"
#include "core/decimal.h"
#include "core/shared_expense.h"
#include "core/transaction.h"
#include "core/uuid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class TransactionDraft {
public:
    // A draft for a new movement: a new id, empty texts, no attachments, shares or currency.
    TransactionDraft(TransactionKind kind, Instant date, std::string categoryID, std::string accountID);
    // The draft of a stored movement; amounts as plain numbers with two fraction digits (half to even)
    // and the decimal separator of `locale` ("it_IT", "en_US"; empty: the process's default locale).
    explicit TransactionDraft(const Transaction& transaction, std::string_view locale = {});

    const Uuid& id() const { return id_; }
    bool isNew() const { return isNew_; }
    const std::optional<Uuid>& recurringRuleID() const { return recurringRuleID_; }

    TransactionKind kind = TransactionKind::expense; // ignored for a transfer
    std::string amountText;
    Instant date {};
    std::string categoryID; // ignored for a transfer
    std::string note;
    std::vector<Attachment> attachments;
    std::string accountID;
    std::optional<std::string> transferToAccountID;
    std::vector<PersonShare> shares; // kept only for an expense
    std::optional<std::string> currency; // absent or "EUR": euro
    std::string originalAmountText;

    bool isTransfer() const { return transferToAccountID.has_value(); }
    // The amount typed, when it reads as an amount above zero.
    std::optional<Decimal> parsedAmount() const;
    // The movement the draft describes, dated at noon of its day in `calendar`; none when the amount
    // is missing, unreadable, zero or negative.
    std::optional<Transaction> makeTransaction(const Calendar& calendar) const;

    bool operator==(const TransactionDraft&) const = default;

private:
    Uuid id_;
    bool isNew_ = true;
    std::optional<Uuid> recurringRuleID_;
};

// A decimal as the draft shows it: two fraction digits (half to even), no grouping, `separator`
// between the integer and fraction digits.
std::string draftAmountText(const Decimal& value, std::string_view separator);

} // namespace orvanta
