/*
 * Supplies the categories a book works with, and turns a single category into JSON, back again and
 * into a hash. The built-in list and the symbol list are each built once and handed out by
 * reference, while the transfer category is made anew on each call and is not in the built-in
 * list. The kind travels through JSON as text, so decoding has to map that text back and can
 * refuse it.
 */
#include "core/transaction_category.h"

#include "core/core_texts.h"
#include "core/hash_combine.h"

namespace orvanta {

const std::vector<TransactionCategory>& TransactionCategory::defaults()
{
    static const std::vector<TransactionCategory> list = [] {
        using K = TransactionKind;
        // Rows hold plain literals so that the table can be constexpr; coreText turns each name
        // into the displayed one when the list is built. The ids altre-uscite, altre-entrate and
        // stipendio are repeated as constants in the headers, so changing one only here would
        // leave otherID or isSalary naming a category that is not in the list.
        struct Row {
            const char* id;
            const char* name;
            const char* symbol;
            K kind;
        };
        static constexpr Row rows[] = {
            {"spesa", "Spesa alimentare", "cart", K::expense},
            {"casa", "Casa", "house", K::expense},
            {"bollette", "Bollette", "bolt", K::expense},
            {"trasporti", "Trasporti", "car", K::expense},
            {"ristoranti", "Ristoranti e bar", "fork.knife", K::expense},
            {"svago", "Svago", "theatermasks", K::expense},
            {"abbonamenti", "Abbonamenti", "repeat", K::expense},
            {"salute", "Salute", "cross.case", K::expense},
            {"abbigliamento", "Abbigliamento", "tshirt", K::expense},
            {"altre-uscite", "Altre uscite", "ellipsis.circle", K::expense},
            {"stipendio", "Stipendio", "briefcase", K::income},
            {"disoccupazione", "Indennità di disoccupazione", "person.badge.clock", K::income},
            {"altre-entrate", "Altre entrate", "plus.circle", K::income},
        };
        std::vector<TransactionCategory> made;
        made.reserve(std::size(rows));
        for (const Row& r : rows) {
            made.push_back(TransactionCategory {r.id, coreText(r.name), r.symbol, r.kind});
        }
        return made;
    }();
    return list;
}

TransactionCategory TransactionCategory::transfer()
{
    // The expense kind agrees with TransactionDraft::makeTransaction, which stores a transfer as
    // an expense under this same id.
    return TransactionCategory {
        std::string(transferID), coreText("Giroconto"), "arrow.left.arrow.right", TransactionKind::expense};
}

std::string_view TransactionCategory::otherID(TransactionKind kind)
{
    return kind == TransactionKind::income ? otherIncomeID : otherExpenseID;
}

const std::vector<std::string>& TransactionCategory::symbols()
{
    static const std::vector<std::string> list {"cart", "bag", "basket", "house", "bolt", "drop", "flame", "wifi",
        "phone", "car", "fuelpump", "bus", "tram", "airplane", "bicycle", "fork.knife", "cup.and.saucer", "wineglass",
        "theatermasks", "film", "gamecontroller", "music.note", "book", "graduationcap", "cross.case", "pills", "heart",
        "pawprint", "leaf", "tshirt", "scissors", "gift", "creditcard", "banknote", "building.columns", "briefcase",
        "hammer", "wrench.and.screwdriver", "figure.run", "sparkles", "star", "tag"};
    return list;
}

std::string TransactionCategory::makeCustomID()
{
    return std::string(customPrefix) + Uuid::random().toString();
}

std::size_t TransactionCategory::hash() const
{
    // These are the four fields the defaulted equality compares, so equal categories hash alike.
    std::size_t seed = 0;
    hashFeed(seed, id);
    hashFeed(seed, name);
    hashFeed(seed, symbol);
    hashFeed(seed, toText(kind));
    return seed;
}

Json TransactionCategory::encode() const
{
    return Json {{"id", id}, {"name", name}, {"symbol", symbol}, {"kind", std::string(toText(kind))}};
}

TransactionCategory TransactionCategory::decode(const Json& json)
{
    json::expectObject(json, "customCategories");
    TransactionCategory c;
    c.id = json::requiredString(json, "id");
    c.name = json::requiredString(json, "name");
    c.symbol = json::requiredString(json, "symbol");
    const std::string kindText = json::requiredString(json, "kind");
    const auto kind = parseTransactionKind(kindText);
    // Text that names no kind is refused, with the offending value in the message, rather than
    // left at the struct's default of expense.
    if (!kind) {
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "kind",
            "Cannot initialize TransactionKind from invalid String value " + kindText);
    }
    c.kind = *kind;
    return c;
}

} // namespace orvanta
