/*
 * Builds, edits, compares, hashes and serialises the movements of the book. The rarely used fields
 * sit in a counted node behind one pointer; a setter asks for a node of its own, changes it and
 * drops it again if nothing is left in it. Equality, hashing and encoding read through that
 * pointer, where null reads as empty lists and absent values, so they do not depend on how a
 * movement came to its state.
 */
#include "core/transaction.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"

namespace orvanta {

// A loaded book holds one per movement, and every byte of it is fresh memory the system must clear:
// a member moved to where it leaves a hole of padding costs megabytes on a large book.
static_assert(sizeof(Transaction) <= 128);
// A second member in ExtrasPointer would be paid for by every movement, with or without extras.
static_assert(sizeof(ExtrasPointer) == sizeof(void*));

// constinit requires initialisation at compile time, so a movement read while other static objects
// are being constructed already finds this one ready.
constinit const TransactionExtras TransactionExtras::none {};

// Empty extras leave node_ null and allocate nothing. A new node starts with a count of one, which
// is this pointer's own share.
ExtrasPointer::ExtrasPointer(TransactionExtras&& extras)
{
    if (!extras.empty()) {
        node_ = new Node {.value = std::move(extras)};
    }
}

// Null gets a fresh node, a sole owner keeps its node, and a shared one is copied. The fresh node
// is empty, so the caller must end with dropIfEmpty, as edit does, to keep null the only form of
// "no extras".
TransactionExtras& ExtrasPointer::writable()
{
    if (!node_) {
        node_ = new Node;
    } else if (node_->owners.load(std::memory_order_acquire) != 1) {
        // Shared: copy first, so that the other owners keep what they saw.
        Node* own = new Node {.value = node_->value};
        // Given up only after the copy succeeded: if copying throws, this pointer still holds its
        // share of the old node.
        release();
        node_ = own;
    }
    return node_->value;
}

void ExtrasPointer::dropIfEmpty()
{
    if (node_ && node_->value.empty()) {
        release();
    }
}

// fetch_sub returns the count before the subtraction, so 1 means that this was the last owner. The
// acquire-release order makes the other owners' accesses finish before the delete. Clearing node_
// afterwards keeps the destructor from giving up the same share twice.
void ExtrasPointer::release() noexcept
{
    if (node_ && node_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete node_;
    }
    node_ = nullptr;
}

// encode stores these words and parseTransactionKind reads them back, so the two functions must
// change together.
std::string_view toText(TransactionKind kind)
{
    return kind == TransactionKind::income ? "income" : "expense";
}

std::optional<TransactionKind> parseTransactionKind(std::string_view text)
{
    if (text == "expense") {
        return TransactionKind::expense;
    }
    if (text == "income") {
        return TransactionKind::income;
    }
    return std::nullopt;
}

// Parameters come in the record's order, but members are initialised in the order of their
// declaration. The names coincide, and inside the initialisers they mean the parameters. Values
// are taken as given, without a check.
Transaction::Transaction(Uuid id, TransactionKind kind, Decimal amount, Instant date, std::string categoryID,
    std::string note, std::vector<Attachment> attachments, std::string accountID, std::optional<Uuid> recurringRuleID,
    std::optional<std::string> transferToAccountID, std::vector<PersonShare> shares,
    std::optional<std::string> currency, std::optional<Decimal> originalAmount)
    : amount(amount)
    , date(date)
    , transferToAccountID(std::move(transferToAccountID))
    , categoryID(std::move(categoryID))
    , kind(kind)
    , recurringRuleID(recurringRuleID)
    , id(id)
    , accountID(std::move(accountID))
    , note(std::move(note))
    , extras(TransactionExtras {std::move(attachments), std::move(shares), std::move(currency), originalAmount})
{ }

void Transaction::setAttachments(std::vector<Attachment> attachments)
{
    // Skips making a node that edit would drop at once. With a node present, an empty list must
    // still go through, since it clears the old one.
    if (extras.isNull() && attachments.empty()) {
        return;
    }
    extras.edit([&](TransactionExtras& e) { e.attachments = std::move(attachments); });
}

// The node outlives the shares while another extra remains: with a share and a currency set,
// clearing the shares keeps it, and clearing the currency then drops it.
void Transaction::setShares(std::vector<PersonShare> shares)
{
    if (extras.isNull() && shares.empty()) {
        return;
    }
    extras.edit([&](TransactionExtras& e) { e.shares = std::move(shares); });
}

void Transaction::setCurrency(std::optional<std::string> currency)
{
    if (extras.isNull() && !currency) {
        return;
    }
    extras.edit([&](TransactionExtras& e) { e.currency = std::move(currency); });
}

void Transaction::setOriginalAmount(std::optional<Decimal> originalAmount)
{
    // Presence is tested, not value: an original amount of zero is stored and keeps the node
    // alive.
    if (extras.isNull() && !originalAmount) {
        return;
    }
    extras.edit([&](TransactionExtras& e) { e.originalAmount = originalAmount; });
}

// Extras compare equal at once when both movements share a node, as copies do, and by value
// otherwise.
bool Transaction::operator==(const Transaction& o) const
{
    // Cheap, most discriminating fields first.
    return id == o.id && kind == o.kind && amount == o.amount && date == o.date && categoryID == o.categoryID
        && note == o.note && accountID == o.accountID && recurringRuleID == o.recurringRuleID
        && transferToAccountID == o.transferToAccountID && extras == o.extras;
}

namespace {
// The flag goes in first, so that an absent value leaves its own trace in the seed.
template <typename T> void feedOptional(std::size_t& seed, const std::optional<T>& value)
{
    hashFeed(seed, value.has_value() ? 1 : 0);
    if (value) {
        hashFeed(seed, *value);
    }
}
} // namespace

// Feeds the same fields that operator== compares; a field fed here but not compared there could
// give equal movements different hashes.
std::size_t Transaction::hash() const
{
    std::size_t seed = 0;
    hashFeed(seed, id);
    hashFeed(seed, kind);
    hashFeed(seed, amount);
    hashFeed(seed, date.time_since_epoch().count());
    hashFeed(seed, categoryID);
    hashFeed(seed, note);
    // The length goes in before the elements, marking where the list ends and the next field
    // begins.
    hashFeed(seed, attachments().size());
    for (const auto& a : attachments()) {
        hashFeed(seed, a);
    }
    hashFeed(seed, accountID);
    feedOptional(seed, recurringRuleID);
    feedOptional(seed, transferToAccountID);
    hashFeed(seed, shares().size());
    for (const auto& s : shares()) {
        hashFeed(seed, s);
    }
    feedOptional(seed, currency());
    feedOptional(seed, originalAmount());
    return seed;
}

Json Transaction::encode() const
{
    Json attachmentList = Json::array();
    for (const auto& a : attachments()) {
        attachmentList.push_back(a.encode());
    }
    // These keys are always written, "attachments" even as an empty array. The ones below appear
    // only when there is something to store, and decode takes their absence as empty.
    Json json {
        {"id", id.toString()},
        {"kind", std::string(toText(kind))},
        {"amount", DecimalText::encode(amount)},
        {"date", encodeDate(date)},
        {"category", categoryID},
        {"note", note},
        {"attachments", std::move(attachmentList)},
        {"account", accountID},
    };
    if (recurringRuleID) {
        json["recurring"] = recurringRuleID->toString();
    }
    if (transferToAccountID) {
        json["transferTo"] = *transferToAccountID;
    }
    if (!shares().empty()) {
        Json shareList = Json::array();
        for (const auto& s : shares()) {
            shareList.push_back(s.encode());
        }
        json["shares"] = std::move(shareList);
    }
    if (currency()) {
        json["currency"] = *currency();
    }
    if (originalAmount()) {
        json["originalAmount"] = DecimalText::encode(*originalAmount());
    }
    return json;
}

// Throws on a missing required field or a wrong type. The movement is built in a local, so a
// failure leaves nothing half read.
Transaction Transaction::decode(const Json& json)
{
    json::expectObject(json, "transactions");
    Transaction t;
    t.id = json::requiredUuid(json, "id");
    const std::string kindText = json::requiredString(json, "kind");
    const auto kind = parseTransactionKind(kindText);
    // Matching is exact, so "Income" is refused here instead of falling back to a default kind.
    if (!kind) {
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "kind",
            "Cannot initialize TransactionKind from invalid String value " + kindText);
    }
    t.kind = *kind;
    t.amount = json::requiredDecimal(json, "amount");
    t.date = json::requiredDate(json, "date");
    t.categoryID = json::requiredString(json, "category");
    t.note = json::optionalString(json, "note").value_or(std::string());
    TransactionExtras extras;
    if (const Json* list = json::optional(json, "attachments")) {
        json::expectArray(*list, "attachments");
        extras.attachments.reserve(list->size());
        for (const auto& element : *list) {
            extras.attachments.push_back(Attachment::decode(element));
        }
    }
    // Without this key the movement keeps the main account it was given by default construction.
    if (auto account = json::optionalString(json, "account")) {
        t.accountID = std::move(*account);
    }
    t.recurringRuleID = json::optionalUuid(json, "recurring");
    t.transferToAccountID = json::optionalString(json, "transferTo");
    if (const Json* list = json::optional(json, "shares")) {
        json::expectArray(*list, "shares");
        extras.shares.reserve(list->size());
        for (const auto& element : *list) {
            extras.shares.push_back(PersonShare::decode(element));
        }
    }
    extras.currency = json::optionalString(json, "currency");
    extras.originalAmount = json::optionalDecimal(json, "originalAmount");
    // The extras are gathered first and attached once, so at most one node is made, and none when
    // all four are empty.
    t.extras = ExtrasPointer(std::move(extras));
    return t;
}

} // namespace orvanta
