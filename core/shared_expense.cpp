/*
 * Converts people, shares and entries to and from JSON, hashes them, and gives the message for
 * each error code. Each decode first requires an object and then reads its required fields, so a
 * missing one fails the whole value. An entry's kind is written as text through toText and read
 * back through parseKind. The rules on positive amounts and known people are not applied here but
 * when an entry is added to a ledger.
 */
#include "core/shared_expense.h"

#include "core/amount_parser.h"
#include "core/core_texts.h"
#include "core/hash_combine.h"

namespace orvanta {

std::size_t Person::hash() const
{
    std::size_t seed = 0;
    hashFeed(seed, id);
    hashFeed(seed, name);
    return seed;
}

Json Person::encode() const
{
    return Json {{"id", id.toString()}, {"name", name}};
}

Person Person::decode(const Json& json)
{
    json::expectObject(json, "people");
    return Person {json::requiredUuid(json, "id"), json::requiredString(json, "name")};
}

std::size_t PersonShare::hash() const
{
    std::size_t seed = 0;
    hashFeed(seed, personID);
    hashFeed(seed, amount);
    return seed;
}

Json PersonShare::encode() const
{
    // The amount goes through DecimalText rather than a JSON number made here, and `decode` reads
    // it back with requiredDecimal.
    return Json {{"personID", personID.toString()}, {"amount", DecimalText::encode(amount)}};
}

PersonShare PersonShare::decode(const Json& json)
{
    json::expectObject(json, "shares");
    return PersonShare {json::requiredUuid(json, "personID"), json::requiredDecimal(json, "amount")};
}

std::string_view SharedEntry::toText(Kind kind)
{
    // These texts are what `encode` writes, so changing one would make entries already saved with
    // the old text fail to decode.
    switch (kind) {
    case Kind::paymentReceived:
        return "paymentReceived";
    case Kind::paymentMade:
        return "paymentMade";
    case Kind::theyPaidForMe:
        return "theyPaidForMe";
    }
    return "paymentReceived";
}

std::optional<SharedEntry::Kind> SharedEntry::parseKind(std::string_view text)
{
    // Searches by way of toText, so writing and reading share one table. A kind left out of
    // allKinds could be written but not read back.
    for (Kind kind : allKinds) {
        if (toText(kind) == text) {
            return kind;
        }
    }
    return std::nullopt;
}

std::size_t SharedEntry::hash() const
{
    std::size_t seed = 0;
    hashFeed(seed, id);
    hashFeed(seed, personID);
    // The kind is fed as its text, so the hash does not depend on the enum's numeric values.
    hashFeed(seed, toText(kind));
    hashFeed(seed, amount);
    hashFeed(seed, date.time_since_epoch().count());
    hashFeed(seed, note);
    return seed;
}

Json SharedEntry::encode() const
{
    return Json {
        {"id", id.toString()},
        {"personID", personID.toString()},
        {"kind", std::string(toText(kind))},
        {"amount", DecimalText::encode(amount)},
        {"date", encodeDate(date)},
        {"note", note},
    };
}

SharedEntry SharedEntry::decode(const Json& json)
{
    json::expectObject(json, "sharedEntries");
    SharedEntry e;
    e.id = json::requiredUuid(json, "id");
    e.personID = json::requiredUuid(json, "personID");
    const std::string kindText = json::requiredString(json, "kind");
    const auto kind = parseKind(kindText);
    // An unknown kind is an error rather than a fallback to the default kind, which would change
    // the sign or meaning of the amount unnoticed.
    if (!kind) {
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "kind",
            "Cannot initialize Kind from invalid String value " + kindText);
    }
    e.kind = *kind;
    e.amount = json::requiredDecimal(json, "amount");
    e.date = json::requiredDate(json, "date");
    e.note = json::requiredString(json, "note");
    return e;
}

// The second parameter is unused, but the signature must stay as it is, because SharedError passes
// this function to CodedError as a template argument.
std::string describeSharedError(SharedErrorCode code, const std::string&)
{
    switch (code) {
    case SharedErrorCode::emptyName:
        return coreText("Scrivi un nome.");
    case SharedErrorCode::duplicateName:
        return coreText("C'è già una persona con questo nome.");
    case SharedErrorCode::sharesOnlyOnExpenses:
        return coreText("Si possono dividere solo le uscite.");
    case SharedErrorCode::sharesTooLarge:
        return coreText("Le quote degli altri non possono superare la spesa.");
    case SharedErrorCode::unknownPerson:
        return coreText("La persona non esiste più.");
    case SharedErrorCode::amountNotPositive:
        return coreText("L'importo deve essere maggiore di zero.");
    }
    return {};
}

} // namespace orvanta
