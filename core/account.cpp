/*
 * Builds the default main account, turns accounts into JSON and back, hashes them, and supplies
 * the user-facing text for account errors. encode and decode mirror each other key by key, so a
 * field added to one must be added to the other. The hash covers the same fields that the
 * defaulted equality compares.
 */
#include "core/account.h"

#include "core/amount_parser.h"
#include "core/core_texts.h"
#include "core/hash_combine.h"

namespace orvanta {

Account Account::main()
{
    // Positional initialisation: the values follow the order in which Account declares its fields.
    return Account {std::string(mainID), coreText("Conto principale"), "building.columns", Decimal(0), std::nullopt};
}

const std::vector<std::string>& Account::symbols()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> list {"building.columns", "creditcard", "banknote", "wallet.bifold",
        "eurosign.circle", "bag", "briefcase", "house", "airplane", "gift", "star", "lock"};
    return list;
}

std::size_t Account::hash() const
{
    std::size_t seed = 0;
    hashFeed(seed, id);
    hashFeed(seed, name);
    hashFeed(seed, symbol);
    hashFeed(seed, openingBalance);
    // Feeding presence first keeps the sequence for no threshold (0) distinct from that for a
    // threshold of zero (1, then the value).
    hashFeed(seed, lowBalanceThreshold.has_value() ? 1 : 0);
    if (lowBalanceThreshold) {
        hashFeed(seed, *lowBalanceThreshold);
    }
    return seed;
}

Json Account::encode() const
{
    Json json {
        {"id", id},
        {"name", name},
        {"symbol", symbol},
        {"openingBalance", DecimalText::encode(openingBalance)},
    };
    // Without a threshold the key is left out rather than written as null.
    if (lowBalanceThreshold) {
        json["lowBalanceThreshold"] = DecimalText::encode(*lowBalanceThreshold);
    }
    return json;
}

Account Account::decode(const Json& json)
{
    json::expectObject(json, "accounts");
    Account a;
    a.id = json::requiredString(json, "id");
    a.name = json::requiredString(json, "name");
    a.symbol = json::requiredString(json, "symbol");
    a.openingBalance = json::requiredDecimal(json, "openingBalance");
    a.lowBalanceThreshold = json::optionalDecimal(json, "lowBalanceThreshold");
    return a;
}

std::string describeKestrinError(KestrinErrorCode code, const std::string&)
{
    switch (code) {
    case KestrinErrorCode::emptyName:
        return coreText("Scrivi un nome per il conto.");
    case KestrinErrorCode::duplicateAccount:
        return coreText("Esiste già un conto con questo nome.");
    case KestrinErrorCode::mainAccount:
        return coreText("Il conto principale non si può eliminare.");
    case KestrinErrorCode::unknownAccount:
        return coreText("Il conto non esiste.");
    case KestrinErrorCode::emptyPattern:
        return coreText("Scrivi il testo da cercare nella descrizione.");
    case KestrinErrorCode::invalidRecurrence:
        return coreText("La fine della ricorrenza deve venire dopo l'inizio.");
    case KestrinErrorCode::transferToSameAccount:
        return coreText("Un giroconto va tra due conti diversi.");
    case KestrinErrorCode::transferWithoutDestination:
        return coreText("Scegli il conto di destinazione del giroconto.");
    case KestrinErrorCode::nameTooLong:
        // The 40 is spelled out in the text, so it must change together with maxAccountNameLength,
        // which checkedName enforces.
        return coreText("Il nome del conto è troppo lungo (massimo 40 caratteri).");
    }
    // Reached only by a value that matches no case above.
    return {};
}

} // namespace orvanta
