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
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

enum class TransactionKind : std::uint8_t { expense, income };

inline constexpr std::array<TransactionKind, 2> allTransactionKinds {TransactionKind::expense, TransactionKind::income};
// "expense" / "income".
std::string_view toText(TransactionKind kind);
// Exact text form only; anything else gives no kind.
std::optional<TransactionKind> parseTransactionKind(std::string_view text);

// The members few movements have, kept apart so that a movement without any of them carries one null
// pointer instead of their 136 bytes.
struct TransactionExtras {
    std::vector<Attachment> attachments;
    std::vector<PersonShare> shares;
    std::optional<std::string> currency; // ISO 4217 code of a foreign currency
    std::optional<Decimal> originalAmount; // the amount in that currency

    bool empty() const { return attachments.empty() && shares.empty() && !currency && !originalAmount; }
    bool operator==(const TransactionExtras&) const = default;

    // What a movement without extras reads.
    static const TransactionExtras none;
};

// A copy-on-write pointer to a movement's extras. Copies share one node under an atomic count (a book's
// movements are copied and dropped on the window's thread and the writer's alike); a write first takes a
// node of its own when the node is shared. Null stands for "all empty", and a write that leaves them all
// empty drops the node, so that equal movements look alike whatever their history.
class ExtrasPointer {
public:
    ExtrasPointer() = default;
    // Null when the extras are empty.
    explicit ExtrasPointer(TransactionExtras&& extras);
    ExtrasPointer(const ExtrasPointer& other) noexcept
        : node_(other.node_)
    {
        if (node_) {
            node_->owners.fetch_add(1, std::memory_order_relaxed);
        }
    }
    ExtrasPointer(ExtrasPointer&& other) noexcept
        : node_(std::exchange(other.node_, nullptr))
    { }
    ExtrasPointer& operator=(const ExtrasPointer& other) noexcept
    {
        ExtrasPointer copy(other);
        std::swap(node_, copy.node_);
        return *this;
    }
    ExtrasPointer& operator=(ExtrasPointer&& other) noexcept
    {
        ExtrasPointer taken(std::move(other));
        std::swap(node_, taken.node_);
        return *this;
    }
    // Most movements have no extras: their pointers (and the moved-from ones) leave without a call.
    ~ExtrasPointer()
    {
        if (node_) {
            release();
        }
    }

    bool isNull() const { return node_ == nullptr; }
    const TransactionExtras& get() const { return node_ ? node_->value : TransactionExtras::none; }

    // Runs change on extras of this pointer's own, then drops them if they are left empty.
    template <typename Change> void edit(Change&& change)
    {
        TransactionExtras& value = writable();
        try {
            std::forward<Change>(change)(value);
        } catch (...) {
            dropIfEmpty();
            throw;
        }
        dropIfEmpty();
    }

    bool operator==(const ExtrasPointer& other) const { return node_ == other.node_ || get() == other.get(); }

private:
    struct Node {
        std::atomic<std::size_t> owners {1};
        TransactionExtras value;
    };

    TransactionExtras& writable();
    void dropIfEmpty();
    void release() noexcept;

    Node* node_ = nullptr;
};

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
    // attachments, shares, currency and originalAmount: behind the readers and writers below.
    ExtrasPointer extras;

    Transaction() = default;
    Transaction(Uuid id, TransactionKind kind, Decimal amount, Instant date, std::string categoryID, std::string note,
        std::vector<Attachment> attachments, std::string accountID, std::optional<Uuid> recurringRuleID,
        std::optional<std::string> transferToAccountID, std::vector<PersonShare> shares,
        std::optional<std::string> currency, std::optional<Decimal> originalAmount);

    const std::vector<Attachment>& attachments() const { return extras.get().attachments; }
    const std::vector<PersonShare>& shares() const { return extras.get().shares; }
    const std::optional<std::string>& currency() const { return extras.get().currency; } // ISO 4217 code
    const std::optional<Decimal>& originalAmount() const { return extras.get().originalAmount; } // in that currency
    void setAttachments(std::vector<Attachment> attachments);
    void setShares(std::vector<PersonShare> shares);
    void setCurrency(std::optional<std::string> currency);
    void setOriginalAmount(std::optional<Decimal> originalAmount);
    // Changes the extras in place (appending an attachment, say).
    template <typename Change> void editExtras(Change&& change) { extras.edit(std::forward<Change>(change)); }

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
