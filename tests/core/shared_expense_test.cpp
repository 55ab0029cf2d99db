/*
 * Checks the JSON form and the equality of the shared-expense records, and the Italian text
 * carried by SharedError. The entry tests start from one complete JSON object, change a single
 * thing and expect decode to return the same values or to throw JsonDecodingError. Amounts travel
 * as text, not as JSON numbers, and compare by value.
 */
#include "core/core_texts.h"
#include "core/shared_expense.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

const char* const kEntry = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
const char* const kPerson = "0C4A3B6E-1D2F-4A5B-8C9D-0E1F2A3B4C5D";

// Builds a fresh object on each call, so a test can erase or change a key without touching the
// next case.
Json entryJson()
{
    return Json {{"id", kEntry}, {"personID", kPerson}, {"kind", "paymentMade"}, {"amount", "25.5"},
        {"date", "2026-01-02T11:00:00Z"}, {"note", ""}};
}

} // namespace

TEST(SharedEntryJson, RoundTripAndEveryKeyRequired)
{
    const SharedEntry e = SharedEntry::decode(entryJson());
    EXPECT_EQ(e.kind, SharedEntry::Kind::paymentMade);
    EXPECT_EQ(e.amount, *Decimal::parse("25.50"));
    EXPECT_EQ(e.note, "");
    EXPECT_EQ(SharedEntry::decode(e.encode()), e);
    EXPECT_EQ(e.encode()["amount"], "25.5");

    // An empty note is valid but a missing one is not: with each key removed in turn, the error
    // must name that key.
    for (const char* key : {"id", "personID", "kind", "amount", "date", "note"}) {
        Json json = entryJson();
        json.erase(key);
        try {
            SharedEntry::decode(json);
            ADD_FAILURE() << key;
        } catch (const JsonDecodingError& err) {
            EXPECT_EQ(err.kind(), JsonDecodingError::Kind::keyNotFound) << key;
            EXPECT_EQ(err.key(), key);
        }
    }
}

TEST(SharedEntryJson, KindTextIsCaseSensitive)
{
    Json json = entryJson();
    json["kind"] = "PaymentMade";
    EXPECT_THROW(SharedEntry::decode(json), JsonDecodingError);
    EXPECT_EQ(SharedEntry::parseKind("theyPaidForMe"), SharedEntry::Kind::theyPaidForMe);
    EXPECT_EQ(SharedEntry::parseKind("theypaidforme"), std::nullopt);
}

TEST(SharedRecords, EqualityAndJson)
{
    const Person a {*Uuid::parse(kPerson), "Giulia"};
    const Person b {*Uuid::parse(kPerson), "Marco"};
    // Equality covers the name as well as the id.
    EXPECT_NE(a, b);
    EXPECT_EQ(Person::decode(a.encode()), a);
    EXPECT_THROW(Person::decode(Json {{"id", kPerson}}), JsonDecodingError);

    const PersonShare s {*Uuid::parse(kPerson), *Decimal::parse("1.5")};
    EXPECT_EQ(s, (PersonShare {*Uuid::parse(kPerson), *Decimal::parse("1.50")}));
    // 1.5 and 1.50 are equal, so they must hash alike to work as one key in a hashed container.
    EXPECT_EQ(s.hash(), (PersonShare {*Uuid::parse(kPerson), *Decimal::parse("1.50")}).hash());
    EXPECT_EQ(PersonShare::decode(s.encode()), s);
    // An amount given as a JSON number is refused, although the same value as text would be read.
    EXPECT_THROW(PersonShare::decode(Json {{"personID", kPerson}, {"amount", 1.5}}), JsonDecodingError);

    SharedEntry e1 = SharedEntry::decode(entryJson());
    SharedEntry e2 = e1;
    e2.note = "cena";
    EXPECT_NE(e1, e2);
}

TEST(SharedError, ItalianDescriptions)
{
    struct Case {
        SharedError::Code code;
        const char* text;
    };
    for (const Case& c : {Case {SharedError::Code::emptyName, "Scrivi un nome."},
             Case {SharedError::Code::duplicateName, "C'è già una persona con questo nome."},
             Case {SharedError::Code::sharesOnlyOnExpenses, "Si possono dividere solo le uscite."},
             Case {SharedError::Code::sharesTooLarge, "Le quote degli altri non possono superare la spesa."},
             Case {SharedError::Code::unknownPerson, "La persona non esiste più."},
             Case {SharedError::Code::amountNotPositive, "L'importo deve essere maggiore di zero."}}) {
        // EXPECT_STREQ compares the characters; a plain comparison of two C strings would compare
        // addresses.
        EXPECT_STREQ(SharedError(c.code).what(), c.text);
    }
    EXPECT_EQ(SharedError(SharedError::Code::emptyName), SharedError(SharedError::Code::emptyName));
    EXPECT_FALSE(SharedError(SharedError::Code::emptyName) == SharedError(SharedError::Code::unknownPerson));
}
