/*
 * Pins the fixed data and JSON forms of categories and accounts, and the Italian wording of
 * errors. The JSON tests start from a valid object, spoil or remove one key at a time and expect a
 * JsonDecodingError, in some cases also checking which key it names. Equality and hash are checked
 * side by side, since values that compare equal must hash alike.
 */
#include "core/account.h"
#include "core/transaction_category.h"

#include <gtest/gtest.h>

using namespace orvanta;

TEST(TransactionCategory, BuiltInList)
{
    const auto& defaults = TransactionCategory::defaults();
    // The size is asserted first because the lines below index into the list. Of the 13 entries 10
    // are expenses, which leaves 3 of another kind.
    ASSERT_EQ(defaults.size(), 13u);
    EXPECT_EQ(defaults.front(), (TransactionCategory {"spesa", "Spesa alimentare", "cart", TransactionKind::expense}));
    EXPECT_EQ(defaults[11].name, "Indennità di disoccupazione");
    EXPECT_EQ(std::count_if(
                  defaults.begin(), defaults.end(), [](const auto& c) { return c.kind == TransactionKind::expense; }),
        10);
    for (const auto& c : defaults) {
        // "giroconto" is the id of the category that transfer() returns; it has to stay out of the
        // built-in list.
        EXPECT_NE(c.id, "giroconto");
        EXPECT_FALSE(c.isCustom());
    }
    EXPECT_EQ(&TransactionCategory::defaults(), &defaults); // built once
    EXPECT_EQ(TransactionCategory::symbols().size(), 42u);
    EXPECT_EQ(TransactionCategory::symbols().back(), "tag");
}

TEST(TransactionCategory, FixedIdsAndCustomIds)
{
    EXPECT_EQ(TransactionCategory::otherID(TransactionKind::expense), "altre-uscite");
    EXPECT_EQ(TransactionCategory::otherID(TransactionKind::income), "altre-entrate");
    const auto transfer = TransactionCategory::transfer();
    EXPECT_EQ(
        transfer, (TransactionCategory {"giroconto", "Giroconto", "arrow.left.arrow.right", TransactionKind::expense}));

    // isCustom goes by the prefix and its case: "custom-" with nothing after it counts, "Custom-1"
    // does not.
    EXPECT_TRUE((TransactionCategory {"custom-", "x", "tag", TransactionKind::expense}).isCustom());
    EXPECT_FALSE((TransactionCategory {"Custom-1", "x", "tag", TransactionKind::expense}).isCustom());
    const std::string id = TransactionCategory::makeCustomID();
    // 7 characters of "custom-" plus 36 of UUID text, that is 32 hex digits and 4 hyphens. The
    // assert comes first because substr(7) throws on a text shorter than 7.
    ASSERT_EQ(id.size(), 7u + 36u);
    EXPECT_TRUE(id.starts_with("custom-"));
    EXPECT_EQ(id.substr(7), Uuid::parse(id.substr(7))->toString()); // upper-case UUID text
    EXPECT_NE(id, TransactionCategory::makeCustomID());
}

TEST(TransactionCategory, EqualityAndJson)
{
    const TransactionCategory a {"custom-1", "Palestra", "figure.run", TransactionKind::expense};
    TransactionCategory b = a;
    b.name = "Sport";
    EXPECT_NE(a, b);
    // The two differ in name alone, so the name has to enter the hash as well as the comparison.
    EXPECT_NE(a.hash(), b.hash());
    EXPECT_EQ(TransactionCategory::decode(a.encode()), a);
    EXPECT_EQ(a.encode()["kind"], "expense");

    Json bad = a.encode();
    // A transfer is not a kind of its own: its category has the kind expense, and the decoder
    // refuses "transfer" as it would a wrong value.
    bad["kind"] = "transfer";
    EXPECT_THROW(TransactionCategory::decode(bad), JsonDecodingError);
    for (const char* key : {"id", "name", "symbol", "kind"}) {
        Json missing = a.encode();
        missing.erase(key);
        try {
            TransactionCategory::decode(missing);
            // Reached when decode accepts an object that lacks the key, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << key;
        } catch (const JsonDecodingError& e) {
            EXPECT_EQ(e.key(), key);
        }
    }
}

TEST(Account, MainAccountAndConstants)
{
    const Account main = Account::main();
    EXPECT_EQ(main, Account::main());
    EXPECT_EQ(main.id, "principale");
    EXPECT_EQ(main.name, "Conto principale");
    EXPECT_EQ(main.symbol, "building.columns");
    EXPECT_TRUE(main.openingBalance.isZero());
    EXPECT_FALSE(main.lowBalanceThreshold);
    EXPECT_TRUE(main.isMain());
    // The id is matched with its case: "Principale" is not the main account's "principale".
    EXPECT_FALSE((Account {"Principale", "x", "bag", Decimal(0), std::nullopt}).isMain());
    ASSERT_EQ(Account::symbols().size(), 12u);
    EXPECT_EQ(Account::symbols()[3], "wallet.bifold");
}

TEST(AccountJson, FormsDefaultsAndErrors)
{
    // Amounts travel as JSON strings. "-1.50" is written back as "-1.5", and an unset threshold
    // leaves its key out instead of writing null.
    const Json json {{"id", "conto-1"}, {"name", "Carta"}, {"symbol", "creditcard"}, {"openingBalance", "-1.50"}};
    const Account a = Account::decode(json);
    EXPECT_EQ(a.openingBalance, *Decimal::parse("-1.5"));
    EXPECT_FALSE(a.lowBalanceThreshold);
    EXPECT_FALSE(a.encode().contains("lowBalanceThreshold"));
    EXPECT_EQ(a.encode()["openingBalance"], "-1.5");

    Account withThreshold = a;
    withThreshold.lowBalanceThreshold = *Decimal::parse("100");
    EXPECT_EQ(withThreshold.encode()["lowBalanceThreshold"], "100");
    EXPECT_EQ(Account::decode(withThreshold.encode()), withThreshold);
    EXPECT_NE(a, withThreshold);

    // -1.5 and -1.500 are the same value at different scales. They must hash alike too, or lookups
    // in hashed containers would miss one of them.
    Account scaled = a;
    scaled.openingBalance = *Decimal::parse("-1.500");
    EXPECT_EQ(a, scaled);
    EXPECT_EQ(a.hash(), scaled.hash());

    Json bad = json;
    bad["openingBalance"] = "abc";
    try {
        Account::decode(bad);
        FAIL();
    } catch (const JsonDecodingError& e) {
        EXPECT_EQ(e.key(), "openingBalance");
        EXPECT_EQ(e.description(), "Importo non valido: abc");
    }
    bad = json;
    // The threshold may be absent, but one that is present and unreadable is an error, not treated
    // as unset.
    bad["lowBalanceThreshold"] = "zz";
    EXPECT_THROW(Account::decode(bad), JsonDecodingError);
    bad = json;
    bad.erase("symbol");
    EXPECT_THROW(Account::decode(bad), JsonDecodingError);
}

TEST(KestrinError, ItalianDescriptionsAndEquality)
{
    // what() returns a C string, so STREQ compares the characters; EXPECT_EQ would compare
    // pointers.
    EXPECT_STREQ(
        KestrinError(KestrinError::Code::transferToSameAccount).what(), "Un giroconto va tra due conti diversi.");
    EXPECT_STREQ(KestrinError(KestrinError::Code::unknownAccount).what(), "Il conto non esiste.");
    EXPECT_STREQ(KestrinError(KestrinError::Code::invalidRecurrence).what(),
        "La fine della ricorrenza deve venire dopo l'inizio.");
    EXPECT_EQ(KestrinError(KestrinError::Code::mainAccount), KestrinError(KestrinError::Code::mainAccount));
    EXPECT_FALSE(KestrinError(KestrinError::Code::mainAccount) == KestrinError(KestrinError::Code::emptyName));
}
