/*
 * Checks how a Transaction is read from and written to JSON, and the values worked out from it.
 * Two builders feed the tests: one gives a small object that just decodes, the other a record with
 * its optional fields filled. The decoding tests change keys of the small object and look at the
 * result or at the JsonDecodingError thrown; the writing tests encode a record and compare keys
 * and values. The last tests alter copies of the full record and compare sign, equality and hash.
 */
#include "core/json_support.h"
#include "core/transaction.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

const char* const kID = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
// Upper case matters here: the encoded "recurring" text is compared with this constant, and ids
// are written in upper case.
const char* const kPerson = "0C4A3B6E-1D2F-4A5B-8C9D-0E1F2A3B4C5D";

// Holds just the five keys whose absence is an error, so a test that erases one sees that key
// reported and no other. The amount ends in a zero on purpose: it is written back as "12.5", which
// shows that the text is not kept as read.
Json minimalJson()
{
    return Json {
        {"id", kID}, {"kind", "expense"}, {"amount", "12.50"}, {"date", "2026-03-14T11:00:00Z"}, {"category", "spesa"}};
}

// The parse result is dereferenced unchecked, so the text must be one that Decimal::parse accepts.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

// The arguments go by position: after the attachments come account, recurring rule, transfer
// target, shares, currency and original amount. One id serves as attachment, rule and person.
Transaction fullTransaction()
{
    return Transaction(*Uuid::parse(kID), TransactionKind::expense, dec("30"), *parseDateText("2026-03-14T11:00:00Z"),
        "ristoranti", "PIZZERIA",
        {Attachment {*Uuid::parse(kPerson), "scontrino.pdf", "A.pdf", 1234, *parseDateText("2026-03-14T12:00:00Z")}},
        "conto-1", Uuid::parse(kPerson), std::string("conto-2"), {PersonShare {*Uuid::parse(kPerson), dec("10")}},
        std::string("USD"), dec("33.1"));
}

} // namespace

TEST(TransactionKind, TextFormsAreExact)
{
    EXPECT_EQ(toText(TransactionKind::expense), "expense");
    EXPECT_EQ(toText(TransactionKind::income), "income");
    EXPECT_EQ(parseTransactionKind("income"), TransactionKind::income);
    EXPECT_EQ(parseTransactionKind("Income"), std::nullopt);
    // The transfer in DerivedValues keeps the kind expense; there is no third kind.
    EXPECT_EQ(parseTransactionKind("transfer"), std::nullopt);
    // Stops the test on a wrong size, because the next line indexes the list.
    ASSERT_EQ(allTransactionKinds.size(), 2u);
    EXPECT_EQ(allTransactionKinds[0], TransactionKind::expense);
}

TEST(TransactionJson, MinimalObjectReadsDefaultsAndWritesTheAlwaysKeys)
{
    const Transaction t = Transaction::decode(minimalJson());
    EXPECT_EQ(t.amount, dec("12.5"));
    EXPECT_EQ(t.note, "");
    EXPECT_TRUE(t.attachments().empty());
    EXPECT_EQ(t.accountID, "principale");
    EXPECT_FALSE(t.recurringRuleID);
    EXPECT_FALSE(t.transferToAccountID);
    EXPECT_TRUE(t.shares().empty());
    EXPECT_FALSE(t.currency());
    EXPECT_FALSE(t.originalAmount());

    const Json written = t.encode();
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) {
        keys.push_back(key);
    }
    // The whole list is compared, so a key written for an unset optional value fails here just as
    // a missing key does.
    EXPECT_EQ(keys,
        (std::vector<std::string> {"account", "amount", "attachments", "category", "date", "id", "kind", "note"}));
    EXPECT_EQ(written["note"], "");
    // An empty attachment list is still written, while an empty share list leaves its key out.
    EXPECT_EQ(written["attachments"], Json::array());
    EXPECT_EQ(written["account"], "principale");
    EXPECT_EQ(written["amount"], "12.5"); // a string, never a number
    EXPECT_EQ(written["date"], "2026-03-14T11:00:00Z");
}

TEST(TransactionJson, FullRecordRoundTripsWithShortKeys)
{
    const Transaction t = fullTransaction();
    const Json written = t.encode();
    EXPECT_EQ(written["category"], "ristoranti");
    EXPECT_EQ(written["account"], "conto-1");
    EXPECT_EQ(written["recurring"], kPerson);
    EXPECT_EQ(written["transferTo"], "conto-2");
    EXPECT_EQ(written["shares"].size(), 1u);
    EXPECT_EQ(written["shares"][0]["amount"], "10");
    EXPECT_EQ(written["currency"], "USD");
    EXPECT_EQ(written["originalAmount"], "33.1");
    EXPECT_EQ(written["attachments"][0]["byteCount"], 1234);
    // Decoded once from the value in memory and once from its dumped text, so a loss in either
    // step shows.
    EXPECT_EQ(Transaction::decode(written), t);
    EXPECT_EQ(Transaction::decode(Json::parse(written.dump())), t);
}

TEST(TransactionJson, NullAndEmptyOptionalKeysReadAsAbsent)
{
    Json json = minimalJson();
    // For an optional key null reads like absence: the note becomes empty and the account
    // "principale". A required key set to null fails with valueNotFound instead.
    json["note"] = nullptr;
    json["account"] = nullptr;
    json["shares"] = Json::array();
    json["transferTo"] = nullptr;
    // A key the decoder does not know is passed over, not refused.
    json["unknownKey"] = 42;
    const Transaction t = Transaction::decode(json);
    EXPECT_EQ(t.note, "");
    EXPECT_EQ(t.accountID, "principale");
    EXPECT_TRUE(t.shares().empty());
    EXPECT_FALSE(t.encode().contains("shares"));
    EXPECT_FALSE(t.transferToAccountID);
}

// Reading stops at the first character that cannot continue the number, and only a point separates
// decimals: "12,50" gives 12, not 12.5. Zero and negative amounts decode too, as no range is
// imposed here.
TEST(TransactionJson, AmountTextIsReadPosixStyleWithoutRules)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {Case {"12.50", "12.5"}, Case {"-3", "-3"}, Case {"12,50", "12"}, Case {"0", "0"}}) {
        Json json = minimalJson();
        json["amount"] = c.text;
        EXPECT_EQ(Transaction::decode(json).amount, dec(c.expected)) << c.text;
    }
}

TEST(TransactionJson, DecodingErrorsNameTheKey)
{
    struct Case {
        const char* label;
        std::function<void(Json&)> change;
        JsonDecodingError::Kind kind;
        const char* key;
    };
    // An absent key gives keyNotFound, null in a required key valueNotFound, a wrong JSON type
    // typeMismatch, and text of the right type that cannot be read dataCorrupted. So the number
    // 12.5 as amount is a typeMismatch, while "abc" is dataCorrupted.
    const std::vector<Case> cases {
        {"missing id", [](Json& j) { j.erase("id"); }, JsonDecodingError::Kind::keyNotFound, "id"},
        {"missing kind", [](Json& j) { j.erase("kind"); }, JsonDecodingError::Kind::keyNotFound, "kind"},
        {"missing amount", [](Json& j) { j.erase("amount"); }, JsonDecodingError::Kind::keyNotFound, "amount"},
        {"missing date", [](Json& j) { j.erase("date"); }, JsonDecodingError::Kind::keyNotFound, "date"},
        {"missing category", [](Json& j) { j.erase("category"); }, JsonDecodingError::Kind::keyNotFound, "category"},
        {"null category", [](Json& j) { j["category"] = nullptr; }, JsonDecodingError::Kind::valueNotFound, "category"},
        {"numeric amount", [](Json& j) { j["amount"] = 12.5; }, JsonDecodingError::Kind::typeMismatch, "amount"},
        {"unreadable amount", [](Json& j) { j["amount"] = "abc"; }, JsonDecodingError::Kind::dataCorrupted, "amount"},
        {"unreadable original amount", [](Json& j) { j["originalAmount"] = "x1"; },
            JsonDecodingError::Kind::dataCorrupted, "originalAmount"},
        {"bad kind", [](Json& j) { j["kind"] = "transfer"; }, JsonDecodingError::Kind::dataCorrupted, "kind"},
        {"id not a uuid", [](Json& j) { j["id"] = "nope"; }, JsonDecodingError::Kind::dataCorrupted, "id"},
        {"note a number", [](Json& j) { j["note"] = 3; }, JsonDecodingError::Kind::typeMismatch, "note"},
        {"shares not a list", [](Json& j) { j["shares"] = "x"; }, JsonDecodingError::Kind::typeMismatch, "shares"},
        {"share without amount",
            [](Json& j) {
                // The key reported is the one inside the share, since the transaction's own amount
                // is present.
                j["shares"] = Json::array({Json {{"personID", kPerson}}});
            },
            JsonDecodingError::Kind::keyNotFound, "amount"},
        {"attachment without addedAt",
            [](Json& j) {
                j["attachments"]
                    = Json::array({Json {{"id", kID}, {"originalName", "a"}, {"storedName", "b"}, {"byteCount", 1}}});
            },
            JsonDecodingError::Kind::keyNotFound, "addedAt"},
    };
    for (const Case& c : cases) {
        Json json = minimalJson();
        c.change(json);
        try {
            Transaction::decode(json);
            // Without this line a case that decodes without an error would pass unnoticed.
            ADD_FAILURE() << c.label << ": decoded";
        } catch (const JsonDecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.label;
            EXPECT_EQ(e.key(), c.key) << c.label;
        }
    }
}

TEST(TransactionJson, UnreadableAmountSaysWhatWasRead)
{
    Json json = minimalJson();
    json["amount"] = "abc";
    try {
        Transaction::decode(json);
        FAIL();
    } catch (const JsonDecodingError& e) {
        EXPECT_EQ(e.description(), "Importo non valido: abc");
    }
}

TEST(TransactionJson, InvalidUtf8InTextsNeverThrowsWhileEncoding)
{
    Transaction t = fullTransaction();
    // C3 opens a two-byte UTF-8 sequence but a space follows, and FF never occurs in UTF-8.
    t.note = "CAFF\xC3 \xFF";
    const Json written = t.encode();
    // The replace handler is needed: the library's default handler throws on invalid UTF-8.
    EXPECT_NO_THROW(written.dump(-1, ' ', false, Json::error_handler_t::replace));
}

TEST(Transaction, DerivedValues)
{
    Transaction transfer = fullTransaction();
    transfer.setShares({});
    transfer.categoryID = "giroconto";
    transfer.amount = dec("100");
    EXPECT_TRUE(transfer.isTransfer());
    EXPECT_FALSE(transfer.countsAsIncomeOrExpense());
    // The sign comes from the kind, even for a transfer: an expense of 100 gives -100, an income
    // of 12.5 stays positive.
    EXPECT_EQ(transfer.signedAmount(), dec("-100"));

    Transaction income = Transaction::decode(minimalJson());
    income.kind = TransactionKind::income;
    EXPECT_FALSE(income.isTransfer());
    EXPECT_EQ(income.signedAmount(), dec("12.5"));
}

TEST(Transaction, EqualityAndHashFollowEveryField)
{
    const Transaction a = fullTransaction();
    Transaction b = a;
    // 30 and 30.00 are one value, so neither equality nor hash may depend on the digits as typed.
    b.amount = dec("30.00");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    Transaction c = a;
    c.editExtras([](TransactionExtras& x) { x.attachments[0].addedAt += std::chrono::seconds(1); });
    // Also shows that copies are independent: had the edit reached the extras of a, both would
    // still be equal.
    EXPECT_NE(a, c);

    Transaction d = a;
    d.setOriginalAmount(std::nullopt);
    EXPECT_NE(a, d);
    // Unequal records may share a hash in general; this holds for the pair at hand, not as a rule.
    EXPECT_NE(a.hash(), d.hash());

    Transaction e = a;
    e.editExtras([](TransactionExtras& x) { x.shares[0].amount = dec("10.01"); });
    EXPECT_NE(a, e);
}
