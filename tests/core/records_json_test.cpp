// JSON forms of the book's rule, search, goal, loan, asset and unemployment records, and of the
// salary reminder setting: round trips, which keys are always written, defaults of absent keys,
// the lenient reads, and errors that name the key.

#include "core/asset.h"
#include "core/category_rule.h"
#include "core/json_support.h"
#include "core/loan.h"
#include "core/recurring_rule.h"
#include "core/salary_reminder.h"
#include "core/saved_search.h"
#include "core/savings_goal.h"
#include "core/unemployment_period.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace std::chrono;

// Takes a UTC date and an hour, noon by default, so the written text can be predicted: at(2026, 1,
// 31) becomes "2026-01-31T12:00:00Z". The calendar fields are not validated here, so callers must
// pass a real date.
Instant at(int y, unsigned m, unsigned d, int h = 12)
{
    return sys_days {year {y} / month {m} / day {d}} + hours {h};
}
// The text must be a well-formed UUID, because the parse result is dereferenced without a check.
Uuid uuid(const char* text)
{
    return *Uuid::parse(text);
}
// Has the same precondition as uuid(): the literal must parse. Fixtures pass texts such as "12.50"
// and "1500.00", whose trailing zeros let the tests see that amounts are compared by value and not
// by spelling.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

// The capital letters matter: WrittenValues compares the written ids with these exact texts, while
// AbsentOptionalKeysReadAsDefaults reads idA back from small letters.
const Uuid idA = uuid("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid idB = uuid("0B7A3C52-9F14-4D2E-8A61-3C5D7E9F1A2B");

// Looks at the top level only, which is why nested records such as contributions and valuations
// have rows of their own in WrittenKeys. Using a set makes the comparison independent of the order
// in which keys are written.
std::set<std::string> keysOf(const Json& json)
{
    std::set<std::string> keys;
    for (const auto& item : json.items())
        keys.insert(item.key());
    return keys;
}

// --- Fixtures: each record with every optional field set, and with none set. ---

RecurringRule fullRule()
{
    // The fields are given by position, and category, account, note and transfer account are four
    // strings in a row, so a reordering of the members could still compile. Their distinct values
    // let WrittenValues notice a swap.
    return RecurringRule {idA, TransactionKind::expense, dec("12.50"), "giroconto", "conto-2", "Affitto", "conto-3",
        RecurringRule::Frequency::weekly, at(2026, 1, 31), at(2026, 12, 31), at(2026, 3, 28)};
}
RecurringRule plainRule()
{
    // The account and note keep their defaults and the optionals stay empty. WrittenKeys still
    // expects "account" and "note" in the output, but none of the three optional keys.
    RecurringRule rule;
    rule.id = idB;
    rule.kind = TransactionKind::income;
    rule.amount = dec("1800");
    rule.categoryID = "stipendio";
    rule.frequency = RecurringRule::Frequency::monthly;
    rule.startDate = at(2026, 1, 27);
    return rule;
}
TransactionFilter fullFilter()
{
    TransactionFilter filter;
    // The outer spaces are part of the value: WrittenValues expects them back unchanged, so
    // encoding must not trim the text.
    filter.text = "  pizza ";
    filter.period = TransactionFilter::Period::custom;
    filter.customStart = at(2026, 1, 1, 0);
    filter.customEnd = at(2026, 1, 31, 0);
    filter.kind = TransactionKind::expense;
    // First letters in capital, small and accented form make the written order checkable.
    filter.categoryIDs = {"spesa", "Ristoranti", "bollette", "écoles"};
    filter.minAmount = dec("-3.5");
    filter.maxAmount = dec("12.50");
    filter.onlyWithAttachments = true;
    filter.accountID = "principale";
    return filter;
}
SavingsGoal fullGoal()
{
    SavingsGoal goal;
    goal.id = idA;
    goal.name = "Vacanze";
    goal.symbol = "airplane";
    goal.target = dec("1500.00");
    goal.deadline = at(2026, 8, 1);
    goal.createdAt = at(2026, 1, 5, 9);
    // The second contribution has a negative amount and an empty note. Its sign must survive, and
    // its "note" key must be written all the same, which WrittenKeys checks on contributions[1].
    goal.contributions
        = {{idB, at(2026, 2, 1, 18), dec("200"), "febbraio"}, {idA, at(2026, 3, 1, 7), dec("-50.25"), ""}};
    return goal;
}
SavingsGoal plainGoal()
{
    // The symbol, deadline and contributions are left untouched: the first and last are still
    // written from their defaults, while the unset deadline must produce no key.
    SavingsGoal goal;
    goal.id = idB;
    goal.name = "Auto";
    goal.target = dec("0.01");
    goal.createdAt = at(2025, 12, 31, 23);
    return goal;
}
Loan fullLoan()
{
    return Loan {idA, "Mutuo", dec("150000"), dec("3.25"), 240, at(2026, 2, 10), "principale", "casa", idB};
}
Loan plainLoan()
{
    // Derived from fullLoan(), so the two differ only in the linked rule and the rate. A zero rate
    // is still a value, and "annualRate" must be written for it.
    Loan loan = fullLoan();
    loan.recurringRuleID.reset();
    loan.annualRate = Decimal {};
    return loan;
}
Asset fullAsset()
{
    // The valuations are listed newest first, but the constructor sorts them by date, so
    // valuations[0] is the one from 2024 worth 240000.5.
    return Asset {idA, "Casa", "house", {{at(2025, 6, 1), dec("250000")}, {at(2024, 6, 1), dec("240000.5")}}};
}
UnemploymentPeriod openPeriod()
{
    // An empty end is what makes the period open: it leaves the "end" key out of the output,
    // whereas the empty note is still written.
    return UnemploymentPeriod {idA, at(2026, 2, 1), std::nullopt, ""};
}
UnemploymentPeriod closedPeriod()
{
    return UnemploymentPeriod {idB, at(2025, 3, 1), at(2025, 5, 31), "NASpI"};
}

// T needs encode(), a static decode(), operator== and a std::hash specialisation. The checks
// compare the value, then its hash, then its JSON; the last one catches a field that is written
// but that operator== ignores. Returning a result instead of asserting lets the caller add the
// name of the case.
template <typename T> testing::AssertionResult roundTrips(const T& value)
{
    const Json encoded = value.encode();
    // Going through text rather than handing over the Json object also exercises what serialising
    // could alter, such as accented letters.
    const T decoded = T::decode(Json::parse(encoded.dump()));
    if (!(decoded == value))
        return testing::AssertionFailure() << "decoded value differs; encoded " << encoded.dump();
    // Equal values must hash equally, or a hashed container would miss an entry looked up with a
    // reloaded record.
    if (std::hash<T> {}(decoded) != std::hash<T> {}(value))
        return testing::AssertionFailure() << "hash differs after round trip";
    if (decoded.encode() != encoded)
        return testing::AssertionFailure() << "re-encoding differs: " << decoded.encode().dump();
    return testing::AssertionSuccess();
}

// The std::function hides the record type, so calls of roundTrips for different types fit in one
// table.
struct RoundTripCase {
    const char* name;
    std::function<testing::AssertionResult()> check;
};

TEST(RecordsJson, RoundTrips)
{
    const std::vector<RoundTripCase> cases {
        {"rule, every optional", [] { return roundTrips(fullRule()); }},
        {"rule, no optional", [] { return roundTrips(plainRule()); }},
        {"category rule",
            [] {
                return roundTrips(CategoryRule {idA, "esselunga", "spesa"});
            }},
        {"open period", [] { return roundTrips(openPeriod()); }},
        {"closed period", [] { return roundTrips(closedPeriod()); }},
        {"default filter", [] { return roundTrips(TransactionFilter {}); }},
        {"full filter", [] { return roundTrips(fullFilter()); }},
        {"saved search",
            [] {
                return roundTrips(SavedSearch {idA, "Cene", fullFilter()});
            }},
        {"goal, every optional", [] { return roundTrips(fullGoal()); }},
        {"goal, no optional", [] { return roundTrips(plainGoal()); }},
        {"loan with rule", [] { return roundTrips(fullLoan()); }},
        {"loan without rule", [] { return roundTrips(plainLoan()); }},
        {"asset", [] { return roundTrips(fullAsset()); }},
        {"asset without valuations",
            [] {
                return roundTrips(Asset {idB, "Auto", "car", {}});
            }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.check()) << c.name;

    // Day 15 and hour 20 lie inside the clamped ranges, so the constructor leaves them alone.
    // Together with true they differ from the defaults false, 27 and 9, so a value lost on the way
    // would show.
    const SalaryReminder reminder(true, 15, 20);
    EXPECT_EQ(SalaryReminder::decode(Json::parse(reminder.encode().dump())), reminder);
}

TEST(RecordsJson, WrittenKeys)
{
    using Keys = std::set<std::string>;
    // The keys are the exact set expected: one key too many fails the row just as a missing one
    // does.
    struct Case {
        const char* name;
        Json json;
        Keys keys;
    };
    // The base sets hold the keys that are written even when no optional is set; rows for fuller
    // records add theirs on top.
    const Keys ruleKeys {"id", "kind", "amount", "category", "account", "note", "frequency", "startDate"};
    const Keys filterKeys {"text", "period", "categoryIDs", "onlyWithAttachments"};
    const Keys goalKeys {"id", "name", "symbol", "target", "createdAt", "contributions"};
    const Keys loanKeys {"id", "name", "principal", "annualRate", "months", "firstPayment", "accountID", "categoryID"};
    // The set is taken by value, so the shared base sets stay unchanged from row to row. For the
    // full rule, the 8 names in ruleKeys plus 3 more give the 11 expected keys.
    auto plus = [](Keys keys, std::initializer_list<const char*> more) {
        keys.insert(more.begin(), more.end());
        return keys;
    };
    // The records are encoded while the table is built, so an exception from encode() would end
    // the test before a single row is compared.
    const std::vector<Case> cases {
        {"rule, no optional", plainRule().encode(), ruleKeys},
        {"rule, every optional", fullRule().encode(), plus(ruleKeys, {"transferTo", "endDate", "lastGenerated"})},
        {"category rule", CategoryRule {idA, "x", "spesa"}.encode(), {"id", "pattern", "categoryID"}},
        {"open period", openPeriod().encode(), {"id", "start", "note"}},
        {"closed period", closedPeriod().encode(), {"id", "start", "end", "note"}},
        {"default filter", TransactionFilter {}.encode(), filterKeys},
        {"full filter", fullFilter().encode(),
            plus(filterKeys, {"customStart", "customEnd", "kind", "minAmount", "maxAmount", "accountID"})},
        {"saved search", SavedSearch {idA, "n", {}}.encode(), {"id", "name", "filter"}},
        {"goal, no optional", plainGoal().encode(), goalKeys},
        {"goal, every optional", fullGoal().encode(), plus(goalKeys, {"deadline"})},
        {"contribution", fullGoal().contributions[1].encode(), {"id", "date", "amount", "note"}},
        {"loan without rule", plainLoan().encode(), loanKeys},
        {"loan with rule", fullLoan().encode(), plus(loanKeys, {"recurringRuleID"})},
        {"asset", fullAsset().encode(), {"id", "name", "symbol", "valuations"}},
        {"valuation", fullAsset().valuations[0].encode(), {"date", "value"}},
        {"salary reminder", SalaryReminder {}.encode(), {"isEnabled", "day", "hour"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keysOf(c.json), c.keys) << c.name;
}

TEST(RecordsJson, WrittenValues)
{
    const Json rule = fullRule().encode();
    EXPECT_EQ(rule["id"], "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(rule["kind"], "expense");
    // Trailing zeros are dropped on writing: the fixture's "12.50" comes out as "12.5", and as a
    // JSON string rather than a number.
    EXPECT_EQ(rule["amount"], "12.5");
    EXPECT_EQ(rule["category"], "giroconto");
    EXPECT_EQ(rule["account"], "conto-2");
    EXPECT_EQ(rule["transferTo"], "conto-3");
    EXPECT_EQ(rule["frequency"], "weekly");
    EXPECT_EQ(rule["startDate"], "2026-01-31T12:00:00Z");

    // Sorted by Unicode scalar values: capitals before small letters, accented letters last.
    const Json filter = fullFilter().encode();
    // JSON arrays compare element by element, so this checks the sequence and not just the
    // members: R is U+0052, b is U+0062, s is U+0073 and é is U+00E9.
    EXPECT_EQ(filter["categoryIDs"], Json::parse(R"(["Ristoranti", "bollette", "spesa", "écoles"])"));
    // Compared after composing: a decomposed "é" sorts where the composed one does, after "f".
    TransactionFilter decomposed;
    // The escapes keep the two spellings of "é" apart whatever an editor does to the source. Left
    // decomposed, the first id would start with a plain "e" and sort before "f"; composed it is
    // "éb", after both "f" and "éa". Composing serves the comparison only: the written id keeps
    // its decomposed form.
    decomposed.categoryIDs = {"e\u0301b", "f", "\u00E9a"};
    EXPECT_EQ(decomposed.encode()["categoryIDs"], Json::parse("[\"f\", \"\u00E9a\", \"e\u0301b\"]"));
    EXPECT_EQ(filter["period"], "custom");
    EXPECT_EQ(filter["minAmount"], "-3.5");
    EXPECT_EQ(filter["text"], "  pizza ");

    const Json loan = fullLoan().encode();
    // The number of months is a JSON integer, unlike the amounts, which are written as strings so
    // that their decimals stay exact.
    EXPECT_TRUE(loan["months"].is_number_integer());
    EXPECT_EQ(loan["principal"], "150000");
    EXPECT_EQ(loan["recurringRuleID"], "0B7A3C52-9F14-4D2E-8A61-3C5D7E9F1A2B");

    EXPECT_EQ(fullGoal().encode()["contributions"][1]["amount"], "-50.25");
    // Comparing the whole object pins the defaults as well: switched off, day 27, hour 9.
    EXPECT_EQ(SalaryReminder {}.encode(), Json::parse(R"({"isEnabled": false, "day": 27, "hour": 9})"));
}

TEST(RecordsJson, AbsentOptionalKeysReadAsDefaults)
{
    // The input combines an id in small letters, an amount with trailing zeros, a null endDate and
    // an unknown key that must be ignored. The account, note, transfer account and last generated
    // date are absent altogether.
    const RecurringRule rule = RecurringRule::decode(Json::parse(R"({"id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f",
            "kind": "income", "amount": "1800.00", "category": "stipendio", "frequency": "yearly",
            "startDate": "2026-01-27T11:00:00Z", "endDate": null, "unknown": 1})"));
    EXPECT_EQ(rule.id, idA);
    // A missing account falls back to the id "principale" and not to an empty string, so the
    // decoded rule still points at an account.
    EXPECT_EQ(rule.accountID, "principale");
    EXPECT_EQ(rule.note, "");
    EXPECT_EQ(rule.amount, dec("1800"));
    EXPECT_EQ(rule.frequency, RecurringRule::Frequency::yearly);
    // Null and absent must both give an empty optional: endDate is null in the input, the other
    // two keys are missing.
    EXPECT_FALSE(rule.transferToAccountID || rule.endDate || rule.lastGenerated);

    // Even the four keys that encode() writes for a default filter may be missing when reading.
    EXPECT_EQ(TransactionFilter::decode(Json::object()), TransactionFilter {});
    // The repeated "spesa" collapses in the set instead of being refused, and a null kind means no
    // restriction on the kind.
    const TransactionFilter filter
        = TransactionFilter::decode(Json::parse(R"({"categoryIDs": ["spesa", "bar", "spesa"], "kind": null})"));
    EXPECT_EQ(filter.categoryIDs, (std::set<std::string> {"bar", "spesa"}));
    EXPECT_FALSE(filter.kind);

    const SavingsGoal goal = SavingsGoal::decode(Json::parse(R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
            "name": "Bici", "target": "300", "createdAt": "2026-01-05T09:00:00Z", "deadline": null})"));
    EXPECT_EQ(goal.symbol, "star");
    EXPECT_FALSE(goal.deadline);
    EXPECT_TRUE(goal.contributions.empty());
    const auto contribution = SavingsGoal::Contribution::decode(
        Json::parse(R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "date": "2026-01-05T09:00:00Z",
            "amount": "10"})"));
    EXPECT_EQ(contribution.note, "");

    // plainLoan() writes no recurringRuleID, so this adds the key with a null value. It must read
    // as no linked rule, whereas a text that is not a UUID is an error.
    Json loan = plainLoan().encode();
    loan["recurringRuleID"] = nullptr;
    EXPECT_EQ(Loan::decode(loan), plainLoan());

    // A null end must read like a missing one, leaving the period open.
    Json period = openPeriod().encode();
    period["end"] = nullptr;
    EXPECT_EQ(UnemploymentPeriod::decode(period), openPeriod());
}

TEST(RecordsJson, LenientReads)
{
    // Goals: a target or contribution amount that is not a number reads as 0.
    Json goal = plainGoal().encode();
    // The leniency covers unreadable text only: a missing target or one given as a JSON number
    // still throws, as ErrorsNameTheKey checks. A rule's amount is stricter, and text such as
    // "dodici" is an error there.
    goal["target"] = "mille";
    EXPECT_EQ(SavingsGoal::decode(goal).target, Decimal {});
    Json contribution = fullGoal().contributions[0].encode();
    contribution["amount"] = "";
    EXPECT_EQ(SavingsGoal::Contribution::decode(contribution).amount, Decimal {});

    // Filters: a bound that is not a number is no bound; the rest of the filter still reads.
    for (const char* key : {"minAmount", "maxAmount"}) {
        // A new encoding on each pass means that only one bound is broken at a time.
        Json filter = fullFilter().encode();
        filter[key] = "abc";
        // Only the broken bound is cleared: with a bad "minAmount" the upper bound must still be
        // 12.50, and with a bad "maxAmount" the lower one must still be -3.5.
        TransactionFilter expected = fullFilter();
        (std::string(key) == "minAmount" ? expected.minAmount : expected.maxAmount).reset();
        EXPECT_EQ(TransactionFilter::decode(filter), expected) << key;
    }
}

TEST(RecordsJson, ErrorsNameTheKey)
{
    using Kind = JsonDecodingError::Kind;
    // The decode call is stored and run later inside the loop's try block, so building the table
    // does not trigger the errors under test.
    struct Case {
        const char* name;
        std::function<void()> decode;
        std::string key;
        Kind kind;
    };
    // This helper and the next take the Json by value and return the changed copy, so the shared
    // encodings stay valid for the following rows.
    auto without = [](Json json, const char* key) {
        json.erase(key);
        return json;
    };
    // Passing nullptr stores a JSON null, which is not the same as erasing the key: for a required
    // field, null gives valueNotFound and a missing key gives keyNotFound.
    auto with = [](Json json, const char* key, Json value) {
        json[key] = std::move(value);
        return json;
    };
    // These valid encodings are the starting points into which a row introduces its single fault.
    // The lambdas capture them by reference, so they must be declared before the table and outlive
    // it.
    const Json rule = plainRule().encode();
    const Json filter = fullFilter().encode();
    const Json goal = fullGoal().encode();
    const Json loan = fullLoan().encode();
    const Json asset = fullAsset().encode();
    const Json period = closedPeriod().encode();
    const Json reminder = SalaryReminder {}.encode();
    // A wrong JSON type gives typeMismatch; the right type with unusable content gives
    // dataCorrupted, such as "dodici" for an amount, or 4294967296 months, which is 2^32 and does
    // not fit a 32-bit int. A fault inside a nested record names the inner key, "date" or "value",
    // while a bad element of categoryIDs is reported under the key of the array.
    const std::vector<Case> cases {
        {"rule without amount", [&] { RecurringRule::decode(without(rule, "amount")); }, "amount", Kind::keyNotFound},
        {"rule amount not a number", [&] { RecurringRule::decode(with(rule, "amount", "dodici")); }, "amount",
            Kind::dataCorrupted},
        {"rule amount as a JSON number", [&] { RecurringRule::decode(with(rule, "amount", 12)); }, "amount",
            Kind::typeMismatch},
        {"rule unknown frequency", [&] { RecurringRule::decode(with(rule, "frequency", "daily")); }, "frequency",
            Kind::dataCorrupted},
        {"rule unknown kind", [&] { RecurringRule::decode(with(rule, "kind", "transfer")); }, "kind",
            Kind::dataCorrupted},
        {"rule without start date", [&] { RecurringRule::decode(without(rule, "startDate")); }, "startDate",
            Kind::keyNotFound},
        {"rule with null category", [&] { RecurringRule::decode(with(rule, "category", nullptr)); }, "category",
            Kind::valueNotFound},
        {"rule note of wrong type", [&] { RecurringRule::decode(with(rule, "note", 3)); }, "note", Kind::typeMismatch},
        {"category rule keyed by field name only",
            [] {
                // A category rule keeps its category under "categoryID", whereas a recurring rule
                // uses "category". The shorter key does not stand in for the longer one, so the
                // latter is reported as missing.
                CategoryRule::decode(Json::parse(R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                    "pattern": "x", "category": "spesa"})"));
            },
            "categoryID", Kind::keyNotFound},
        {"period without note", [&] { UnemploymentPeriod::decode(without(period, "note")); }, "note",
            Kind::keyNotFound},
        {"period with bad start", [&] { UnemploymentPeriod::decode(with(period, "start", "ieri")); }, "start",
            Kind::dataCorrupted},
        {"filter unknown period", [&] { TransactionFilter::decode(with(filter, "period", "weekly")); }, "period",
            Kind::dataCorrupted},
        {"filter unknown kind", [&] { TransactionFilter::decode(with(filter, "kind", "transfer")); }, "kind",
            Kind::dataCorrupted},
        {"filter bound as a JSON number", [&] { TransactionFilter::decode(with(filter, "maxAmount", 5)); }, "maxAmount",
            Kind::typeMismatch},
        {"filter category id not a string",
            [&] { TransactionFilter::decode(with(filter, "categoryIDs", Json::parse("[\"a\", 1]"))); }, "categoryIDs",
            Kind::typeMismatch},
        {"filter flag of wrong type", [&] { TransactionFilter::decode(with(filter, "onlyWithAttachments", "yes")); },
            "onlyWithAttachments", Kind::typeMismatch},
        {"saved search without filter",
            [&] {
                // The empty braces give a default filter, which is still written as an object, so
                // there is a "filter" key to erase.
                SavedSearch::decode(without(SavedSearch {idA, "n", {}}.encode(), "filter"));
            },
            "filter", Kind::keyNotFound},
        {"saved search filter not an object",
            [&] {
                SavedSearch::decode(with(SavedSearch {idA, "n", {}}.encode(), "filter", "all"));
            },
            "filter", Kind::typeMismatch},
        {"goal without target", [&] { SavingsGoal::decode(without(goal, "target")); }, "target", Kind::keyNotFound},
        {"goal target as a JSON number", [&] { SavingsGoal::decode(with(goal, "target", 100)); }, "target",
            Kind::typeMismatch},
        {"goal without createdAt", [&] { SavingsGoal::decode(without(goal, "createdAt")); }, "createdAt",
            Kind::keyNotFound},
        {"goal contributions not an array", [&] { SavingsGoal::decode(with(goal, "contributions", "none")); },
            "contributions", Kind::typeMismatch},
        {"contribution without date",
            [&] {
                // The goal around it stays valid, so the error can only come from the
                // contribution, and it must surface from SavingsGoal::decode with the inner key.
                SavingsGoal::decode(
                    with(goal, "contributions", Json::array({without(goal["contributions"][0], "date")})));
            },
            "date", Kind::keyNotFound},
        {"loan without categoryID", [&] { Loan::decode(without(loan, "categoryID")); }, "categoryID",
            Kind::keyNotFound},
        {"loan months as text", [&] { Loan::decode(with(loan, "months", "240")); }, "months", Kind::typeMismatch},
        {"loan months beyond an int", [&] { Loan::decode(with(loan, "months", 4294967296LL)); }, "months",
            Kind::dataCorrupted},
        {"loan rate not a number", [&] { Loan::decode(with(loan, "annualRate", "tre")); }, "annualRate",
            Kind::dataCorrupted},
        {"loan rule id not a UUID", [&] { Loan::decode(with(loan, "recurringRuleID", "rata")); }, "recurringRuleID",
            Kind::dataCorrupted},
        {"asset without valuations", [&] { Asset::decode(without(asset, "valuations")); }, "valuations",
            Kind::keyNotFound},
        {"valuation without value",
            [&] { Asset::decode(with(asset, "valuations", Json::array({without(asset["valuations"][0], "value")}))); },
            "value", Kind::keyNotFound},
        {"reminder without hour", [&] { SalaryReminder::decode(without(reminder, "hour")); }, "hour",
            Kind::keyNotFound},
        {"reminder day as text", [&] { SalaryReminder::decode(with(reminder, "day", "27")); }, "day",
            Kind::typeMismatch},
    };
    // The try block sits inside the loop, so one failing row does not hide the others. Only
    // JsonDecodingError is caught: another exception type would leave the loop and end the test.
    for (const auto& c : cases) {
        try {
            c.decode();
            ADD_FAILURE() << c.name << ": decoded without error";
        } catch (const JsonDecodingError& error) {
            EXPECT_EQ(error.key(), c.key) << c.name;
            EXPECT_EQ(error.kind(), c.kind) << c.name;
        }
    }
}

TEST(RecordsJson, InvalidAmountTextIsDescribed)
{
    Json rule = plainRule().encode();
    // The message must repeat the refused text unchanged, including the non-ASCII euro sign, after
    // its Italian wording.
    rule["amount"] = "€12";
    try {
        RecurringRule::decode(rule);
        FAIL() << "decoded without error";
    } catch (const JsonDecodingError& error) {
        EXPECT_EQ(error.description(), "Importo non valido: €12");
    }
}

TEST(RecordsJson, EqualityAndHashByValue)
{
    // Decimals compare by value, sets as sets: the search memo keys on the filter.
    TransactionFilter a;
    // The two filters reach the same content by different routes: 12.5 against 12.50, and "spesa"
    // inserted first against "bar" first. A hash taken from the digits as typed would separate
    // them although they compare equal.
    a.minAmount = dec("12.5");
    a.categoryIDs = {"spesa", "bar"};
    TransactionFilter b;
    b.categoryIDs.insert("bar");
    b.categoryIDs.insert("spesa");
    b.minAmount = dec("12.50");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<TransactionFilter> {}(a), std::hash<TransactionFilter> {}(b));

    // A bound moved from one side to the other is a different filter.
    TransactionFilter c;
    // This filter has the same amount and categories as the first, with the amount as upper
    // instead of lower bound.
    c.maxAmount = dec("12.5");
    c.categoryIDs = a.categoryIDs;
    EXPECT_NE(a, c);
    // Unequal values are in general allowed to share a hash. This line asks for more: the hash
    // must depend on which bound holds the amount, so that mirrored filters do not collide.
    EXPECT_NE(std::hash<TransactionFilter> {}(a), std::hash<TransactionFilter> {}(c));

    Loan loan = fullLoan();
    loan.principal = dec("150000.000");
    EXPECT_EQ(loan, fullLoan());
    EXPECT_EQ(std::hash<Loan> {}(loan), std::hash<Loan> {}(fullLoan()));
    // Clearing the optional rule id is now the only real difference, and it must be enough to make
    // the loans unequal.
    loan.recurringRuleID.reset();
    EXPECT_NE(loan, fullLoan());
}

TEST(RecordsJson, AssetOrderOfValuations)
{
    // The constructor sorts by date and keeps equal dates in their given order.
    const Asset built {idA, "Quadro", "paintbrush",
        {{at(2025, 1, 1), dec("3")}, {at(2024, 1, 1), dec("1")}, {at(2025, 1, 1), dec("4")},
            {at(2024, 6, 1), dec("2")}}};
    // The expected order follows from the dates: 1 and 2 belong to 2024, while 3 and 4 share 1
    // January 2025 and stay in the order given. An unstable sort could swap those last two.
    std::vector<std::string> values;
    for (const auto& v : built.valuations)
        values.push_back(v.value.toString());
    EXPECT_EQ(values, (std::vector<std::string> {"1", "2", "3", "4"}));

    // Reading keeps the order of the file.
    Json json = built.encode();
    // Exchanging the ends gives 4, 2, 3, 1 in the JSON. Sorting again while reading would put 1
    // back at the front, so decode must leave the sequence as it finds it.
    std::swap(json["valuations"][0], json["valuations"][3]);
    const Asset read = Asset::decode(json);
    EXPECT_EQ(read.valuations.front().value, dec("4"));
    EXPECT_EQ(read.valuations.back().value, dec("1"));
}

TEST(RecordsJson, SalaryReminderClampsOnlyWhenBuilt)
{
    struct Case {
        int day, hour, clampedDay, clampedHour;
    };
    // Days are limited to 1 to 28 and hours to 0 to 23: (29, 24) becomes (28, 23) and (-40, 99)
    // becomes (1, 23), while the edges (1, 0) and (28, 23) pass unchanged. Day 28 is the last one
    // that exists in every month.
    for (const Case c :
        std::vector<Case> {{0, -1, 1, 0}, {29, 24, 28, 23}, {1, 0, 1, 0}, {28, 23, 28, 23}, {-40, 99, 1, 23}}) {
        const SalaryReminder reminder(true, c.day, c.hour);
        EXPECT_EQ(reminder.day, c.clampedDay) << c.day;
        EXPECT_EQ(reminder.hour, c.clampedHour) << c.hour;
    }
    // Decoding keeps 31 and 24 as they are, so code that uses a reminder read from JSON cannot
    // rely on the constructor's ranges.
    const auto read = SalaryReminder::decode(Json::parse(R"({"isEnabled": true, "day": 31, "hour": 24})"));
    EXPECT_EQ(read.day, 31);
    EXPECT_EQ(read.hour, 24);
}

} // namespace
} // namespace orvanta
