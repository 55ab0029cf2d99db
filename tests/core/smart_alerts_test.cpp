/*
 * Checks how a ledger, a moment, a calendar and a set of enabled kinds turn into a list of alerts:
 * unusual spending in a category, possible double charges, a balance below its threshold and a
 * month forecast below zero. The alert tests build a small ledger, usually ask smartAlerts for one
 * kind through only(), and compare ids, which carry the subject of the alert and often its month.
 * Language and locale are shared state that the fixture sets before a test and resets after it.
 * The last tests cover the JSON form of the settings, the text form of the kinds and the month
 * key.
 */
#include "core/core_texts.h"
#include "core/formatting.h"
#include "core/json_support.h"
#include "core/smart_alerts.h"
#include "core/subscriptions.h"
#include "tests/core/insights_support.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using Kind = SmartAlert::Kind;

// Midnight falls at different instants in these two zones, so the month edges must come from the
// calendar handed in.
const char* const zones[] = {"Europe/Rome", "UTC"};

// The expected messages are Italian, with a decimal comma and the euro sign last, so language and
// locale are fixed before each test. A test may switch them, as the English one does, because
// TearDown resets both.
class SmartAlerts : public testing::Test {
protected:
    void SetUp() override
    {
        setTextLanguage("it");
        format::setLocale("it_IT");
    }
    void TearDown() override
    {
        format::setLocale("");
        setTextLanguage("");
        // The final 1 makes setenv replace a value that is already there, so LANGUAGE ends as "it"
        // whatever it held before.
        setenv("LANGUAGE", "it", 1);
    }
};

// Leaves a single kind enabled, so other alerts the same ledger would raise stay out of the
// result.
AlertSettings only(Kind kind)
{
    return AlertSettings({kind});
}

// Keeps the order of the alerts, so comparing these lists checks the sorting as well as the
// content.
std::vector<std::string> ids(const std::vector<SmartAlert>& alerts)
{
    std::vector<std::string> out;
    for (const SmartAlert& a : alerts) {
        out.push_back(a.id);
    }
    return out;
}

// The id of a possible duplicate: the two movements' id texts, the smaller first.
std::string pairID(const Transaction& a, const Transaction& b)
{
    // The order of the id texts decides, not the dates, so pairID(a, b) and pairID(b, a) give the
    // same result.
    const std::string x = a.id.toString();
    const std::string y = b.id.toString();
    return "doppio-" + std::min(x, y) + "-" + std::max(x, y);
}

Transaction withNote(Transaction t, std::string note)
{
    t.note = std::move(note);
    return t;
}

} // namespace

// Three previous months, each given as "" (no movement at all), "-" (only a transfer), "0" (only an
// income) or an expense total in the category; then this month's total in that category.
TEST_F(SmartAlerts, UnusualSpendingAverageAndThresholds)
{
    struct Case {
        const char* name;
        std::vector<const char*> previous; // one, two and three months back
        const char* current;
        std::optional<const char*> message; // nothing: no alert
    };
    // Two conditions must both hold: the month's total is more than one and a half times the
    // average, and at least 20 above it. With 90, 120 and 90 the average is 100, so 150 is not
    // enough and 155 is. With an average of 20, a total of 40 is exactly 20 above and passes,
    // while 39.99 is only 19.99 above. An average of zero gives no alert, however large the
    // month's total.
    const std::vector<Case> cases = {
        {"above one and a half times", {"90", "120", "90"}, "155",
            "Questo mese hai già speso 155,00\u00A0€ in Spesa alimentare, il 55% in più della tua media mensile "
            "(100,00\u00A0€)."},
        {"exactly one and a half times", {"90", "120", "90"}, "150", std::nullopt},
        {"difference of exactly 20", {"20", "20", "20"}, "40",
            "Questo mese hai già speso 40,00\u00A0€ in Spesa alimentare, il 100% in più della tua media mensile "
            "(20,00\u00A0€)."},
        {"difference just under 20", {"20", "20", "20"}, "39.99", std::nullopt},
        {"empty months are passed over", {"100", "", ""}, "155",
            "Questo mese hai già speso 155,00\u00A0€ in Spesa alimentare, il 55% in più della tua media mensile "
            "(100,00\u00A0€)."},
        {"a month with only a transfer counts", {"300", "-", "-"}, "155",
            "Questo mese hai già speso 155,00\u00A0€ in Spesa alimentare, il 55% in più della tua media mensile "
            "(100,00\u00A0€)."},
        {"a month without this category counts as 0", {"300", "0", "0"}, "150.01",
            "Questo mese hai già speso 150,01\u00A0€ in Spesa alimentare, il 50% in più della tua media mensile "
            "(100,00\u00A0€)."},
        {"no previous month with a movement", {"", "", ""}, "5000", std::nullopt},
        {"no spending in this category before", {"0", "0", "0"}, "5000", std::nullopt},
        // The average 13.333… stays exact: rounded to cents, 33.33 would be 20 above it.
        {"average kept exact, just under 20 above", {"13.33", "13.33", "13.34"}, "33.33", std::nullopt},
        {"average kept exact, 20 above", {"13.33", "13.33", "13.34"}, "33.34",
            "Questo mese hai già speso 33,34\u00A0€ in Spesa alimentare, il 150% in più della tua media mensile "
            "(13,33\u00A0€)."},
    };
    for (const char* zoneName : zones) {
        const Calendar calendar = *Calendar::named(zoneName);
        const Instant now = calendar.date(2026, 3, 20, 10);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zoneName) + ": " + c.name);
            Ledger ledger;
            // k counts the months back from March. At k = 3 the month number is 0, which the
            // calendar has to carry back to December 2025, so the three months are February,
            // January and December.
            for (int k = 1; k <= 3; ++k) {
                // The first day of a month at 00:00: the edge of the month interval in this zone.
                const Instant when = calendar.date(2026, 3 - k, 1, 0, 0, 0);
                // Copied into a std::string so that the comparisons below look at the text; on the
                // bare pointers == would compare addresses.
                const std::string value = c.previous[static_cast<std::size_t>(k - 1)];
                // A transfer or an income adds nothing to the category but makes its month count
                // in the average: 300 and two such months give 300 / 3 = 100. A month left without
                // a movement is not in the divisor, so 100 and two empty months also give 100.
                if (value == "-") {
                    ledger.transactions.push_back(transfer("500", when, "", "principale", "risparmi"));
                } else if (value == "0") {
                    ledger.transactions.push_back(income("10", when, ""));
                } else if (!value.empty()) {
                    ledger.transactions.push_back(expense(value.c_str(), when, "", "spesa"));
                }
            }
            // Four months back never counts, whatever it holds.
            ledger.transactions.push_back(expense("1", calendar.date(2025, 11, 30, 23, 59, 59), "", "spesa"));
            // Dated at the very first moment of March, so the month must include its own start.
            // The expense pushed just before it would matter if it counted: with 100 and two empty
            // months the average would fall from 100 to 50.5.
            ledger.transactions.push_back(expense(c.current, calendar.date(2026, 3, 1, 0, 0, 0), "", "spesa"));
            // Transfers never count as spending in the month.
            ledger.transactions.push_back(transfer("9999", now, "", "principale", "risparmi"));

            const auto alerts = smartAlerts(ledger, now, calendar, only(Kind::unusualSpending));
            if (!c.message) {
                EXPECT_TRUE(alerts.empty());
                continue;
            }
            ASSERT_EQ(alerts.size(), 1u);
            // The id is made of the kind's prefix, the category's id and the month, so the same
            // category gets a new id next month.
            EXPECT_EQ(alerts[0].id, "spesa-anomala-spesa-2026-03");
            EXPECT_EQ(alerts[0].kind, Kind::unusualSpending);
            EXPECT_EQ(alerts[0].title, "Spesa insolita: Spesa alimentare");
            EXPECT_EQ(alerts[0].message, *c.message);
            EXPECT_TRUE(alerts[0].transactionIDs.empty());
        }
    }
}

TEST_F(SmartAlerts, UnusualSpendingNeedsAKnownCategory)
{
    const Instant now = day(2026, 3, 20);
    Ledger ledger;
    // Both ids get the same jump from 100 to 500, but the ledger has no category for the second
    // one, so only the first may raise an alert.
    for (const char* id : {"spesa", "custom-sparita"}) {
        ledger.transactions.push_back(expense("100", day(2026, 2, 10), "", id));
        ledger.transactions.push_back(expense("500", day(2026, 3, 10), "", id));
    }
    EXPECT_EQ(ids(smartAlerts(ledger, now, rome(), only(Kind::unusualSpending))),
        std::vector<std::string> {"spesa-anomala-spesa-2026-03"});
}

TEST_F(SmartAlerts, SeveralUnusualCategoriesComeLargestFirst)
{
    Ledger ledger;
    // February is the only earlier month with a movement, so each category has an average of 10.
    for (const char* id : {"svago", "casa", "trasporti"}) {
        ledger.transactions.push_back(expense("10", day(2026, 2, 10), "", id));
    }
    ledger.transactions.push_back(expense("100", day(2026, 3, 2), "", "svago"));
    ledger.transactions.push_back(expense("300", day(2026, 3, 3), "", "trasporti"));
    ledger.transactions.push_back(expense("300", day(2026, 3, 4), "", "casa"));
    // The tie at 300 puts casa before trasporti, although trasporti was added first and has the
    // earlier date; svago follows with 100.
    EXPECT_EQ(ids(smartAlerts(ledger, day(2026, 3, 20), rome(), only(Kind::unusualSpending))),
        (std::vector<std::string> {
            "spesa-anomala-casa-2026-03", "spesa-anomala-trasporti-2026-03", "spesa-anomala-svago-2026-03"}));
}

// Two candidate expenses a and b, b a given number of seconds after a; now is four days after a.
TEST_F(SmartAlerts, PossibleDuplicatePairs)
{
    struct Case {
        const char* name;
        const char* amountA;
        const char* noteA;
        const char* amountB;
        const char* noteB;
        long long secondsApart;
        bool pairs;
    };
    // 3 x 86,400 seconds. The limit itself still pairs; one second more does not.
    constexpr long long threeDays = 259'200;
    // Two charges pair when their amounts are equal and their notes reduce to the same key. Case
    // and accents are folded, and digits and very short words are left out, so 1234, a and 98 do
    // not tell the two POS notes apart. Any other added word does, as abbonamento shows. Notes
    // that reduce to nothing share the empty key and still pair.
    const std::vector<Case> cases = {
        {"same key, decimals compared by value", "9.90", "Streaming", "9.9", "streaming", threeDays, true},
        {"three days and a second apart", "9.90", "Streaming", "9.9", "streaming", threeDays + 1, false},
        {"different keys", "9.90", "Streaming", "9.9", "STREAMING abbonamento!", 3600, false},
        {"different amounts", "9.90", "Streaming", "9.91", "Streaming", 3600, false},
        {"digits and short words drop out of the key", "20", "Pagamento POS 1234 a", "20", "pagamento pos 98", 0, true},
        {"accents and case folded", "4.50", "Caffè Déjà Vu", "4.5", "CAFFE DEJA VU", 60, true},
        {"accented text against accented text", "12", "Crème brûlée", "12", "crème BRÛLÉE", 60, true},
        {"non-Latin script", "7", "Подписка Кино", "7", "подписка кино", 60, true},
        {"non-Latin, other words", "7", "Подписка Кино", "7", "Подписка Театр", 60, false},
        {"only blanks and punctuation: empty keys pair", "5", "   ", "5", "!!", 60, true},
    };
    for (const char* zoneName : zones) {
        const Calendar calendar = *Calendar::named(zoneName);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zoneName) + ": " + c.name);
            const Instant aDate = calendar.date(2026, 3, 10, 12);
            Ledger ledger;
            const Transaction a = expense(c.amountA, aDate, c.noteA);
            const Transaction b = expense(c.amountB, aDate + std::chrono::seconds(c.secondsApart), c.noteB);
            ledger.transactions.push_back(b); // book order does not decide which is first
            ledger.transactions.push_back(a);
            // Four days after a, the later charge is already in the past even at three days and
            // one second, so the distance between the two is what decides.
            const auto alerts
                = smartAlerts(ledger, aDate + std::chrono::days(4), calendar, only(Kind::possibleDuplicate));
            if (!c.pairs) {
                EXPECT_TRUE(alerts.empty());
                continue;
            }
            ASSERT_EQ(alerts.size(), 1u);
            const Transaction& first = c.secondsApart == 0 ? b : a; // equal dates keep book order
            const Transaction& second = c.secondsApart == 0 ? a : b;
            // The id puts the smaller id text first, while transactionIDs puts the earlier
            // movement first, so the two orders can differ.
            EXPECT_EQ(alerts[0].id, pairID(first, second));
            EXPECT_EQ(alerts[0].transactionIDs, (std::vector<Uuid> {first.id, second.id}));
        }
    }
}

TEST_F(SmartAlerts, PossibleDuplicateCandidates)
{
    const Instant now = day(2026, 3, 31, 12);
    // Tells whether the given movement pairs with an ordinary expense of 30 noted Palestra at the
    // same instant. Since the partner would qualify by itself on a valid date, a false answer
    // comes from the date or from what was changed in the movement.
    const auto pairWith = [&](const Transaction& other) {
        Ledger ledger;
        // A partner of the same day: the date window takes both or neither, the rest is up to `other`.
        Transaction partner = expense("30", other.date, "Palestra");
        ledger.transactions.push_back(partner);
        ledger.transactions.push_back(other);
        return !smartAlerts(ledger, now, rome(), only(Kind::possibleDuplicate)).empty();
    };
    const auto gym = [](Instant when) { return expense("30", when, "Palestra"); };
    // The window runs from 30 days before now to one day after it, and both ends belong to it; one
    // second beyond either end is out. std::chrono::days is a fixed 86,400 seconds, so the limits
    // are elapsed time and not calendar days.
    EXPECT_TRUE(pairWith(gym(now - std::chrono::days(30))));
    EXPECT_FALSE(pairWith(gym(now - std::chrono::days(30) - std::chrono::seconds(1))));
    EXPECT_FALSE(pairWith(gym(now - std::chrono::days(31))));
    EXPECT_TRUE(pairWith(gym(now + std::chrono::days(1))));
    EXPECT_FALSE(pairWith(gym(now + std::chrono::days(1) + std::chrono::seconds(1))));

    // A charge posted by a recurring rule does not count as a duplicate, even against a partner
    // entered by hand.
    Transaction posted = gym(now);
    posted.recurringRuleID = Uuid::random();
    EXPECT_FALSE(pairWith(posted));
    // Transfers and incomes are left out although amount and note match the partner.
    EXPECT_FALSE(pairWith(withNote(transfer("30", now, "", "principale", "risparmi"), "Palestra")));
    EXPECT_FALSE(pairWith(withNote(income("30", now, "", "altre-entrate"), "Palestra")));
    // An empty note is no candidate at all, unlike a note of blanks or punctuation, which has an
    // empty key and can pair.
    EXPECT_FALSE(pairWith(withNote(gym(now), "")));
    // The unchanged charge at the same instant does pair, so the refusals above come from the one
    // thing changed in each.
    EXPECT_TRUE(pairWith(gym(now)));
}

TEST_F(SmartAlerts, ThreeEqualChargesGiveThreePairsAndDismissingOneLeavesTwo)
{
    const Instant now = day(2026, 3, 12, 18);
    Ledger ledger;
    const Transaction first = expense("9.90", day(2026, 3, 9), "Streaming");
    const Transaction second = expense("9.9", day(2026, 3, 10), "STREAMING");
    const Transaction third = expense("9.900", day(2026, 3, 11), "streaming");
    // Added out of date order, so the expected order has to come from sorting: by the earlier
    // movement, then by the later one.
    for (const Transaction& t : {third, first, second}) {
        ledger.transactions.push_back(t);
    }
    const auto alerts = smartAlerts(ledger, now, rome(), only(Kind::possibleDuplicate));
    // Every two of the three lie within three days, so there are three pairs, including the first
    // with the third, two days apart.
    ASSERT_EQ(
        ids(alerts), (std::vector<std::string> {pairID(first, second), pairID(first, third), pairID(second, third)}));
    EXPECT_EQ(alerts[0].kind, Kind::possibleDuplicate);
    EXPECT_EQ(alerts[0].title, "Possibile addebito doppio");
    // The note is quoted as written in the earlier movement of the pair, which is why the third
    // alert shows STREAMING in capitals. The amount is formatted with two decimals, so 9.9 reads
    // 9,90.
    EXPECT_EQ(alerts[0].message, "«Streaming» da 9,90\u00A0€ compare due volte, il 9 mar 2026 e il 10 mar 2026.");
    EXPECT_EQ(alerts[2].message, "«STREAMING» da 9,90\u00A0€ compare due volte, il 10 mar 2026 e il 11 mar 2026.");

    dismissAlert(ledger, pairID(first, third));
    // Dismissing the same id again must not store it twice.
    dismissAlert(ledger, pairID(first, third));
    EXPECT_EQ(ledger.dismissedAlerts.size(), 1u);
    // Only the dismissed pair goes; its two movements still pair with the second charge.
    EXPECT_EQ(ids(smartAlerts(ledger, now, rome(), only(Kind::possibleDuplicate))),
        (std::vector<std::string> {pairID(first, second), pairID(second, third)}));
    // A duplicate's id carries no month: the dismissal holds later too.
    EXPECT_EQ(ids(smartAlerts(ledger, day(2026, 4, 1), rome(), only(Kind::possibleDuplicate))),
        (std::vector<std::string> {pairID(first, second), pairID(second, third)}));
}

// A restart reads same-day movements in the file's order rather than the book's: the pair keeps its id
// whichever of its movements comes first, and a dismissal stored under the id of the other order (as
// ids were once formed in the book's order) still holds.
TEST_F(SmartAlerts, ADuplicatesIdAndItsDismissalDoNotDependOnTheOrderThePairIsReadIn)
{
    const Instant now = day(2026, 3, 12, 18);
    Transaction low = expense("9.90", day(2026, 3, 10), "Streaming");
    // Fixed ids, so it is known which text is smaller: 0A sorts before F0. Random ids would hide
    // which order is under test.
    low.id = *Uuid::parse("0A000000-0000-4000-8000-000000000000");
    Transaction high = expense("9.90", day(2026, 3, 10), "Streaming");
    high.id = *Uuid::parse("F0000000-0000-4000-8000-000000000000");
    const std::string id = "doppio-0A000000-0000-4000-8000-000000000000-F0000000-0000-4000-8000-000000000000";
    const std::string otherOrder = "doppio-F0000000-0000-4000-8000-000000000000-0A000000-0000-4000-8000-000000000000";
    Ledger asAdded;
    asAdded.transactions = {high, low};
    Ledger asRead;
    asRead.transactions = {low, high};
    for (const Ledger* ledger : {&asAdded, &asRead}) {
        const auto alerts = smartAlerts(*ledger, now, rome(), only(Kind::possibleDuplicate));
        ASSERT_EQ(ids(alerts), std::vector<std::string> {id});
        // Only the count is checked: with equal dates the order of the two movements follows the
        // ledger, and the two ledgers differ in that.
        EXPECT_EQ(alerts[0].transactionIDs.size(), 2u);
    }
    for (const std::string& stored : {id, otherOrder}) {
        SCOPED_TRACE(stored);
        // The loop variable is a copy, so a dismissal made here does not reach asAdded or asRead
        // and the next stored id starts clean.
        for (Ledger ledger : {asAdded, asRead}) {
            dismissAlert(ledger, stored);
            EXPECT_TRUE(smartAlerts(ledger, now, rome(), only(Kind::possibleDuplicate)).empty());
        }
    }
    // A dismissed pair hides no other pair.
    Transaction third = expense("9.90", day(2026, 3, 11), "Streaming");
    asRead.transactions.push_back(third);
    dismissAlert(asRead, otherOrder);
    // low and high are dismissed as a pair under the other order, yet each still pairs with the
    // third charge a day later.
    EXPECT_EQ(ids(smartAlerts(asRead, now, rome(), only(Kind::possibleDuplicate))),
        (std::vector<std::string> {pairID(low, third), pairID(high, third)}));
}

// Pairs of several notes and amounts interleaved in time come in the order of their earlier movement.
TEST_F(SmartAlerts, DuplicatePairsOfSeveralNotesComeInDateOrder)
{
    const Instant now = day(2026, 3, 12, 18);
    // Palestra appears on the 8th and the 11th, exactly three days apart, so this pair sits on the
    // limit.
    const Transaction gymA = expense("30", day(2026, 3, 8), "Palestra");
    const Transaction filmA = expense("9.90", day(2026, 3, 9), "Streaming");
    // Same note as the pair around it but another amount, so it pairs with neither.
    const Transaction filmOther = expense("12", day(2026, 3, 9), "Streaming");
    // The same amount between the pair, under another note: the pair still meets across it.
    const Transaction musicBetween = expense("9.90", day(2026, 3, 9, 18), "Musica");
    const Transaction filmB = expense("9.9", day(2026, 3, 10), "streaming");
    const Transaction gymB = expense("30", day(2026, 3, 11), "PALESTRA");
    Ledger ledger;
    for (const Transaction& t : {gymB, filmB, musicBetween, filmOther, gymA, filmA}) {
        ledger.transactions.push_back(t);
    }
    // The gym pair comes first because it starts on the 8th, although its second charge is the
    // last of all. Sorting by the later movement would swap the two.
    EXPECT_EQ(ids(smartAlerts(ledger, now, rome(), only(Kind::possibleDuplicate))),
        (std::vector<std::string> {pairID(gymA, gymB), pairID(filmA, filmB)}));
}

// Many charges of a few amounts and notes over six weeks, some days holding several: the pairs are
// exactly those a comparison of every two candidates finds (one amount, one key, three days apart at
// most), however the runs of one amount interleave other notes.
TEST_F(SmartAlerts, PossibleDuplicatesAgreeWithComparingEveryTwoCharges)
{
    const Instant now = day(2026, 3, 31, 12);
    const char* const amounts[] = {"9.90", "9.9", "12", "30", "4.5"};
    const char* const notes[] = {"Streaming", "STREAMING", "Palestra", "Caffè", "caffe", "Musica 12", ""};
    // A fixed seed makes the run repeatable. The order of the random() calls within one argument
    // list is up to the compiler, so the ledger may differ between compilers; the expected pairs
    // are computed from that same ledger and stay correct.
    std::mt19937 random(2026);
    Ledger ledger;
    for (int i = 0; i < 400; ++i) {
        // 42 days reach well past the 30-day window, so some charges must be dropped by date. The
        // lists hold 9.90 and 9.9, and Caffè and caffe, so that matches also occur between
        // different spellings.
        Transaction t = expense(amounts[random() % std::size(amounts)],
            now - std::chrono::seconds(static_cast<long long>(random() % (42 * 86'400))),
            notes[random() % std::size(notes)]);
        if (random() % 10 == 0)
            t.recurringRuleID = Uuid::random();
        ledger.transactions.push_back(t);
    }
    // Pointers into ledger.transactions, valid because nothing is added to the ledger after this
    // point.
    std::vector<const Transaction*> candidates;
    for (const Transaction& t : ledger.transactions) {
        // The same conditions as for a candidate, written out plainly. No limit for future dates
        // is needed, since no date here lies after now, and no check of the type, since these are
        // all expenses.
        if (now - t.date <= std::chrono::days(30) && !t.recurringRuleID && !t.note.empty())
            candidates.push_back(&t);
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const Transaction& a = *candidates[i];
            const Transaction& b = *candidates[j];
            // The distance is taken as a positive span because the ledger is not in date order.
            const auto apart = a.date < b.date ? b.date - a.date : a.date - b.date;
            if (apart <= std::chrono::days(3) && a.amount == b.amount
                && subscriptionKey(a.note) == subscriptionKey(b.note))
                expected.push_back(pairID(a, b));
        }
    }
    std::vector<std::string> found = ids(smartAlerts(ledger, now, rome(), only(Kind::possibleDuplicate)));
    // Both lists are sorted because only the set of pairs matters here; the order of alerts has
    // its own test.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    // Makes sure there are enough pairs for the comparison to mean something; two empty lists
    // would also be equal.
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(found, expected);
}

TEST_F(SmartAlerts, LowBalance)
{
    struct Case {
        const char* name;
        std::optional<const char*> threshold;
        const char* spent; // from an opening balance of 100, before now
        std::optional<const char*> message;
    };
    // The balance must be strictly below the threshold. From 100, spending 60 leaves 40, below 50,
    // while spending 50 leaves exactly 50 and raises nothing. A threshold of 0 is a real one: a
    // balance of 0 is not below it, -0.01 is. An account with no threshold raises nothing, however
    // low it falls.
    const std::vector<Case> cases = {
        {"below", "50", "60", "Il saldo è 40,00\u00A0€, sotto la soglia di 50,00\u00A0€ che hai scelto."},
        {"equal to the threshold", "50", "50", std::nullopt},
        {"no threshold", std::nullopt, "1000", std::nullopt},
        {"zero threshold, balance zero", "0", "100", std::nullopt},
        {"zero threshold, negative balance", "0", "100.01",
            "Il saldo è -0,01\u00A0€, sotto la soglia di 0,00\u00A0€ che hai scelto."},
    };
    const Instant now = day(2026, 3, 15, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        Account card = account("carta", "Carta Oro");
        card.openingBalance = dec("100");
        if (c.threshold) {
            card.lowBalanceThreshold = dec(*c.threshold);
        }
        ledger.accounts.push_back(card);
        ledger.transactions.push_back(expense(c.spent, day(2026, 3, 1), "", "spesa", "carta"));
        // Dated after now: not in the balance yet.
        ledger.transactions.push_back(expense("1000", now + std::chrono::seconds(1), "", "spesa", "carta"));
        // If the expense one second after now counted, the case equal to the threshold would stand
        // at 50 - 1000 = -950 and raise an alert.
        const auto alerts = smartAlerts(ledger, now, rome(), only(Kind::lowBalance));
        if (!c.message) {
            EXPECT_TRUE(alerts.empty());
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].id, "saldo-basso-carta-2026-03");
        EXPECT_EQ(alerts[0].title, "Saldo basso: Carta Oro");
        EXPECT_EQ(alerts[0].message, *c.message);
    }
}

TEST_F(SmartAlerts, LowBalanceCountsTransfersAndFollowsAccountOrder)
{
    Ledger ledger;
    Account card = account("carta", "Carta");
    card.lowBalanceThreshold = dec("10");
    Account savings = account("risparmi", "Risparmi");
    savings.openingBalance = dec("100");
    savings.lowBalanceThreshold = dec("50");
    // savings goes in before card, and the alerts must come in this order once both are low.
    ledger.accounts.push_back(savings);
    ledger.accounts.push_back(card);
    ledger.accounts[0].lowBalanceThreshold = dec("-1"); // the main account: 0 is not below -1
    // The transfer lowers one side and raises the other: savings stands at 100 - 60 = 40, below
    // 50, and the card at 60, above its 10.
    ledger.transactions.push_back(transfer("60", day(2026, 3, 2), "", "risparmi", "carta"));
    EXPECT_EQ(ids(smartAlerts(ledger, day(2026, 3, 3), rome(), only(Kind::lowBalance))),
        std::vector<std::string> {"saldo-basso-risparmi-2026-03"});
    // Brings the card to 60 - 55 = 5, below its threshold of 10, so it now joins savings.
    ledger.transactions.push_back(expense("55", day(2026, 3, 2), "", "spesa", "carta"));
    EXPECT_EQ(ids(smartAlerts(ledger, day(2026, 3, 3), rome(), only(Kind::lowBalance))),
        (std::vector<std::string> {"saldo-basso-risparmi-2026-03", "saldo-basso-carta-2026-03"}));
}

TEST_F(SmartAlerts, NegativeForecast)
{
    const Instant now = day(2026, 3, 15, 9);
    // Builds a ledger with an income of 100 and one expense posted by a rule, so the month closes
    // at exactly the difference between them.
    const auto book = [&](const char* postedExpense) {
        Ledger ledger;
        ledger.transactions.push_back(income("100", day(2026, 3, 1), ""));
        // Posted by a rule: not variable spending, so nothing is estimated for the days left.
        Transaction rent = expense(postedExpense, day(2026, 3, 2), "Affitto", "casa");
        rent.recurringRuleID = Uuid::random();
        ledger.transactions.push_back(rent);
        return ledger;
    };
    // 100 - 100 closes at zero, which is not negative; one cent more of expense gives -0.01 and
    // the alert.
    EXPECT_TRUE(smartAlerts(book("100"), now, rome(), only(Kind::negativeForecast)).empty());
    const auto alerts = smartAlerts(book("100.01"), now, rome(), only(Kind::negativeForecast));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].id, "previsione-negativa-2026-03");
    EXPECT_EQ(alerts[0].kind, Kind::negativeForecast);
    EXPECT_EQ(alerts[0].title, "Previsione di fine mese negativa");
    EXPECT_EQ(alerts[0].message, "Al ritmo attuale il mese chiude a -0,01\u00A0€.");
    EXPECT_TRUE(alerts[0].transactionIDs.empty());
}

// A caller that keeps the forecast hands it in: the alert is made from that forecast, which is asked for
// only when the alert is enabled, and the book's own forecast gives the alerts of the plain call.
TEST_F(SmartAlerts, NegativeForecastFromAForecastHandedIn)
{
    const Instant now = day(2026, 3, 15, 9);
    Ledger ledger;
    ledger.transactions.push_back(income("100", day(2026, 3, 1), ""));
    ledger.transactions.push_back(expense("130", day(2026, 3, 2), "", "casa"));
    ledger.transactions.push_back(expense("20", day(2026, 2, 10), "", "spesa"));
    // Computed with the basis that alerts use. With another number of months this forecast could
    // differ from the one smartAlerts works out by itself, and the comparison below would fail.
    const MonthForecast own = monthForecast(ledger, now, rome(), alertForecastBasisMonths);
    // The forecast has to be negative, or the two lists compared below would hold no forecast
    // alert at all.
    ASSERT_LT(own.projectedBalance(), Decimal(0));

    int asked = 0;
    const auto handing = [&](MonthForecast forecast) {
        // The forecast is captured by value because the parameter is gone once handing returns;
        // asked is captured by reference so that the calls add up across all the callables.
        return [&asked, forecast] {
            ++asked;
            return forecast;
        };
    };
    EXPECT_EQ(smartAlerts(ledger, now, rome(), AlertSettings(), handing(own)), smartAlerts(ledger, now, rome()));
    EXPECT_EQ(asked, 1);

    // A forecast that has nothing to do with the ledger: only 7.50 of expenses, so it closes at
    // -7.50. Finding that figure in the message proves that the one handed in was used.
    MonthForecast other;
    other.actual.expenses = dec("7.5");
    const auto alerts = smartAlerts(ledger, now, rome(), only(Kind::negativeForecast), handing(other));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "Al ritmo attuale il mese chiude a -7,50\u00A0€.");
    // An empty forecast closes at zero and raises nothing, though the ledger's own is negative. It
    // is still asked for, which brings the count to 3.
    EXPECT_TRUE(smartAlerts(ledger, now, rome(), only(Kind::negativeForecast), handing(MonthForecast())).empty());
    EXPECT_EQ(asked, 3);

    AlertSettings without;
    without.enabled.erase(Kind::negativeForecast);
    EXPECT_EQ(smartAlerts(ledger, now, rome(), without, handing(other)), smartAlerts(ledger, now, rome(), without));
    // Still 3: with the kind switched off the callable is not run, so a caller pays nothing for a
    // forecast it does not need.
    EXPECT_EQ(asked, 3);
}

// One book that raises every kind: the kinds come in their fixed order, each can be switched off,
// and the month in the ids is now's month in the calendar.
TEST_F(SmartAlerts, OrderSettingsAndMonthlyDismissal)
{
    Ledger ledger;
    ledger.accounts[0].lowBalanceThreshold = dec("0");
    // The only earlier spending, so the average is 100. The two concerts bring March to 600, pair
    // with each other, and leave the main account at -700, below its threshold of 0 and with a
    // negative forecast.
    ledger.transactions.push_back(expense("100", day(2026, 2, 10), "", "svago"));
    ledger.transactions.push_back(expense("300", day(2026, 3, 10), "Concerto", "svago"));
    ledger.transactions.push_back(expense("300", day(2026, 3, 11), "concerto", "svago"));
    const Instant march = day(2026, 3, 12);
    const auto all = smartAlerts(ledger, march, rome());
    ASSERT_EQ(all.size(), 4u);
    const std::vector<Kind> kinds {all[0].kind, all[1].kind, all[2].kind, all[3].kind};
    // allKinds is also the order in which the alerts are grouped, so changing that list changes
    // what the user sees first.
    EXPECT_EQ(kinds, (std::vector<Kind> {SmartAlert::allKinds.begin(), SmartAlert::allKinds.end()}));
    EXPECT_EQ(all[0].id, "spesa-anomala-svago-2026-03");
    EXPECT_EQ(all[2].id, "saldo-basso-principale-2026-03");
    EXPECT_EQ(all[3].id, "previsione-negativa-2026-03");

    for (const Kind off : SmartAlert::allKinds) {
        AlertSettings settings;
        settings.enabled.erase(off);
        const auto alerts = smartAlerts(ledger, march, rome(), settings);
        EXPECT_EQ(alerts.size(), 3u);
        for (const SmartAlert& a : alerts) {
            EXPECT_NE(a.kind, off);
        }
    }
    // An empty set is a valid setting and switches everything off; it must not be taken for the
    // default, which has all kinds enabled.
    EXPECT_TRUE(smartAlerts(ledger, march, rome(), AlertSettings(std::set<Kind> {})).empty());

    // Dismissed in March, the low balance shows again in April under April's id.
    dismissAlert(ledger, "saldo-basso-principale-2026-03");
    EXPECT_TRUE(smartAlerts(ledger, march, rome(), only(Kind::lowBalance)).empty());
    EXPECT_EQ(ids(smartAlerts(ledger, day(2026, 4, 2), rome(), only(Kind::lowBalance))),
        std::vector<std::string> {"saldo-basso-principale-2026-04"});
    // 23:30 UTC on the last day of March is already April in Rome.
    const Instant edge = Calendar::utc().date(2026, 3, 31, 23, 30);
    // The same instant gives two results. In UTC it is still March, so the March dismissal holds;
    // in Rome it is 01:30 on 1 April, so the alert returns under a new id.
    EXPECT_EQ(ids(smartAlerts(ledger, edge, Calendar::utc(), only(Kind::lowBalance))), std::vector<std::string> {});
    EXPECT_EQ(ids(smartAlerts(ledger, edge, rome(), only(Kind::lowBalance))),
        std::vector<std::string> {"saldo-basso-principale-2026-04"});
}

TEST_F(SmartAlerts, MessagesFollowTheLanguageAndLocale)
{
    // Overrides what SetUp chose; TearDown resets it for the next test.
    setTextLanguage("en");
    format::setLocale("en_US");
    Ledger ledger;
    ledger.accounts[0].name = "Conto corrente";
    ledger.accounts[0].lowBalanceThreshold = dec("1000");
    ledger.transactions.push_back(expense("1234.5", day(2026, 3, 9), "Hotel"));
    ledger.transactions.push_back(expense("1234.5", day(2026, 3, 10), "hotel"));
    // Category names are localised once per process: leave them out of a test that switches language.
    AlertSettings settings;
    settings.enabled.erase(Kind::unusualSpending);
    const auto alerts = smartAlerts(ledger, day(2026, 3, 12), rome(), settings);
    // The duplicate, the low balance and the forecast, in that order. The balance is 0 - 2 x
    // 1,234.50 = -2,469.00.
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].title, "Possible double charge");
    EXPECT_EQ(alerts[0].message, "“Hotel” for €1,234.50 appears twice, on Mar 9, 2026 and on Mar 10, 2026.");
    EXPECT_EQ(alerts[1].title, "Low balance: Conto corrente");
    EXPECT_EQ(alerts[1].message, "The balance is -€2,469.00, below the threshold of €1,000.00 you chose.");
    EXPECT_EQ(alerts[2].title, "Negative end-of-month forecast");
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the amount open.
    EXPECT_EQ(alerts[2].message.rfind("At the current pace the month closes at -€", 0), 0u);
}

TEST(AlertSettingsJson, ReadAndWrite)
{
    struct Case {
        const char* json;
        std::optional<std::set<Kind>> enabled; // nothing: the read fails
    };
    // A kind listed twice counts once, and keys other than enabled are ignored. One unknown or
    // wrongly cased kind makes the whole read fail instead of being skipped, and enabled must be
    // present as an array of texts. An empty array is valid.
    const std::vector<Case> cases = {
        {R"({"enabled": []})", std::set<Kind> {}},
        {R"({"enabled": ["unusualSpending", "lowBalance"]})", std::set<Kind> {Kind::unusualSpending, Kind::lowBalance}},
        {R"({"enabled": ["lowBalance", "lowBalance"]})", std::set<Kind> {Kind::lowBalance}},
        {R"({"enabled": ["negativeForecast", "possibleDuplicate"], "other": 1})",
            std::set<Kind> {Kind::negativeForecast, Kind::possibleDuplicate}},
        {R"({})", std::nullopt},
        {R"({"enabled": null})", std::nullopt},
        {R"({"enabled": ["lowBalance", "overspending"]})", std::nullopt},
        {R"({"enabled": ["LowBalance"]})", std::nullopt},
        {R"({"enabled": "lowBalance"})", std::nullopt},
        {R"({"enabled": [1]})", std::nullopt},
        {R"(["lowBalance"])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Json json = Json::parse(c.json);
        if (!c.enabled) {
            EXPECT_THROW(AlertSettings::decode(json), JsonDecodingError);
            continue;
        }
        const AlertSettings read = AlertSettings::decode(json);
        EXPECT_EQ(read.enabled, *c.enabled);
        EXPECT_EQ(AlertSettings::decode(read.encode()), read);
    }

    const AlertSettings everything;
    // Settings made without arguments enable all four kinds.
    EXPECT_EQ(everything.enabled.size(), 4u);
    const Json written = everything.encode();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.at("enabled").size(), 4u);
    EXPECT_EQ(AlertSettings::decode(written), everything);
    // The kinds are kept in a set, so the order they are given in must not reach the hash.
    EXPECT_EQ(AlertSettings({Kind::lowBalance, Kind::unusualSpending}).hash(),
        AlertSettings({Kind::unusualSpending, Kind::lowBalance}).hash());
}

TEST(AlertKinds, TextForms)
{
    // In the same order as allKinds, which the loop uses to index this array. A new kind needs its
    // text added here at the same position.
    const char* texts[] = {"unusualSpending", "possibleDuplicate", "lowBalance", "negativeForecast"};
    for (std::size_t i = 0; i < SmartAlert::allKinds.size(); ++i) {
        EXPECT_EQ(toText(SmartAlert::allKinds[i]), texts[i]);
        EXPECT_EQ(parseAlertKind(texts[i]), SmartAlert::allKinds[i]);
        // The hash is that of the kind's text and not of its numeric value, so reordering the
        // kinds does not change it.
        EXPECT_EQ(std::hash<Kind> {}(SmartAlert::allKinds[i]), std::hash<std::string_view> {}(texts[i]));
    }
    EXPECT_EQ(parseAlertKind("unusualspending"), std::nullopt);
}

TEST(AlertMonthKey, YearAndMonthInTheCalendar)
{
    // Half an hour before midnight in UTC is 00:30 on 1 March in Rome, so the same instant falls
    // in two different months.
    const Instant t = Calendar::utc().date(2026, 2, 28, 23, 30);
    EXPECT_EQ(monthKey(t, Calendar::utc()), "2026-02");
    EXPECT_EQ(monthKey(t, rome()), "2026-03");
    // The year is padded to four digits and the month to two, so 987 becomes 0987 and keys sort by
    // date as plain text.
    EXPECT_EQ(monthKey(Calendar::utc().date(987, 7, 1), Calendar::utc()), "0987-07");
}
