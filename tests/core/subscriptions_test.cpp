/*
 * Checks how repeated charges in a ledger are recognised as subscriptions. A charge's note is
 * reduced to a key, charges with equal keys form a group, and the group counts when its gaps and
 * amounts are regular enough. The tests follow that path: keys first, then rhythm and amount
 * limits, then derived figures, grouping and order, and last what a user does with a result, which
 * is to ignore it, restore it or turn it into a recurring rule. Key tests compare the fast
 * function with a slower one, partly over generated notes from fixed seeds, so a failure can be
 * repeated.
 */
#include "core/subscriptions.h"

#include "bench/support/book_generator.h"
#include "core/subscription_rule.h"
#include "tests/core/insights_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using Frequency = RecurringRule::Frequency;

// One charge per date, all with the same note.
Ledger chargesOn(const std::vector<Instant>& dates, const char* amount = "12.99", const char* note = "Streaming")
{
    Ledger ledger;
    for (Instant d : dates) {
        ledger.transactions.push_back(expense(amount, d, note, "abbonamenti"));
    }
    return ledger;
}

// Each gap counts from the date before it, so n gaps give n + 1 dates: 6 January with gaps 31 and
// 28 gives 6 January, 6 February and 6 March.
std::vector<Instant> everyNDays(Instant first, std::vector<int> gaps)
{
    std::vector<Instant> dates {first};
    for (int gap : gaps) {
        dates.push_back(rome().addingDays(dates.back(), gap));
    }
    return dates;
}

// A function, not a global: the zone tables load only when a test reads a date.
Instant later()
{
    // Later than the charges in these tests, so none is left out as future. It also shows that a
    // series which stopped years ago is still detected.
    return day(2030, 1, 1);
}

} // namespace

TEST(Subscriptions, KeyExamples)
{
    struct Case {
        const char* note;
        const char* key;
    };
    // A key keeps the words of two or more letters, folded to lower case without accents, with one
    // blank between them. Digits and punctuation end a word: "E-mail Box" splits into e, mail and
    // box, and the lone e is dropped. An empty key means the note has no usable word.
    const std::vector<Case> cases = {
        {"Streaming 03/2024", "streaming"},
        {"STREAMING", "streaming"},
        {"E-mail Box", "mail box"},
        {"Café Noir", "cafe noir"},
        {"A 12", ""},
        {"123", ""},
        {"A 1", ""},
        {"-", ""},
        {"", ""},
        {"  ADDEBITO   SDD\tNETFLIX.COM  ", "addebito sdd netflix com"},
        {"Ünïcödé_Straße", "unicode strasse"},
        {"Συνδρομή Μουσικής 3", "συνδρομη μουσικησ"}, // final sigma folds to sigma
        {"ПОДПИСКА «Кино»", "подписка кино"},
        {"音乐 会员 费", "音乐 会员"}, // one ideograph is a one-character word
        {"Netflix – abbonamento №5", "netflix abbonamento"},
        {"x\u0301y", "xy"}, // the mark folds away, leaving one two-letter word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(subscriptionKey(c.note), c.key);
        // Both functions must give the same key, or the charges of one subscription could fall
        // into different groups depending on which path handled the note.
        EXPECT_EQ(normalizedDescription(c.note), c.key);
    }
}

// The bytewise path and the general path agree on every ASCII text: many generated notes over an
// alphabet of letters, digits, blanks and punctuation.
TEST(Subscriptions, AsciiKeyAgreesWithTheGeneralPath)
{
    // The last four characters are the ASCII neighbours of the letter ranges: @ and [ stand next
    // to A and Z, the backquote and { next to a and z. A range test off by one would take them for
    // letters.
    const std::string alphabet = "aBzZmM09 -_./'\t\n@[`{";
    // A fixed seed gives the same notes on each run.
    SplitMix64 random(42);
    for (int n = 0; n < 3000; ++n) {
        std::string note;
        const auto length = random.below(14);
        for (std::uint64_t i = 0; i < length; ++i) {
            note += alphabet[random.below(alphabet.size())];
        }
        ASSERT_EQ(subscriptionKey(note), normalizedDescription(note)) << '"' << note << '"';
    }
}

// Every ASCII byte, in notes of every length up to past the longest the word-at-a-time paths take
// whole, against the key as plainly defined; a byte beyond ASCII at any place sends a note to the
// general path. Keys are also appended after other text.
TEST(Subscriptions, AsciiKeysOfNotesOfEveryLength)
{
    // The reference definition, written byte by byte so that it is plainly right. "a PAG-x yz"
    // gives "pag yz": a and x are dropped as single letters, and the blank is added just when a
    // word is already there.
    const auto plainKey = [](const std::string& note) {
        std::string key;
        std::string word;
        // Runs one step past the end and reads a blank there, so that a word ending the note is
        // closed like the others.
        for (std::size_t i = 0; i <= note.size(); ++i) {
            const char c = i < note.size() ? note[i] : ' ';
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                // Setting this bit turns an ASCII capital into its small letter, 0x41 into 0x61,
                // and leaves small letters as they are.
                word += static_cast<char>(c | 0x20);
                continue;
            }
            if (word.size() >= 2)
                key += (key.empty() ? "" : " ") + word;
            word.clear();
        }
        return key;
    };
    SplitMix64 random(7);
    for (int n = 0; n < 20000; ++n) {
        const auto length = random.below(140);
        // Mostly letters, in words of any length, so that long words and one-letter words both come.
        const auto letterShare = 1 + random.below(9);
        std::string note;
        for (std::uint64_t i = 0; i < length; ++i) {
            if (random.below(10) < letterShare)
                note += static_cast<char>((random.below(2) == 0 ? 'a' : 'A') + random.below(26));
            else
                note += static_cast<char>(random.below(128));
        }
        ASSERT_EQ(subscriptionKey(note), plainKey(note)) << '"' << note << '"';
        // Appending must leave the existing text alone and add no blank between it and the key:
        // "abc" followed by the key "de fg" becomes "abcde fg".
        std::string appended = "abc";
        appendSubscriptionKey(note, appended);
        ASSERT_EQ(appended, "abc" + plainKey(note)) << '"' << note << '"';
        // An empty note has no byte to replace, and below would have no range to draw from.
        if (!note.empty() && n % 4 == 0) {
            std::string wide = note;
            // One ASCII byte gives way to a whole two-byte letter, so the note stays valid UTF-8
            // wherever the change falls.
            wide.replace(random.below(wide.size()), 1, "\xC3\xA9"); // é, a letter of its own
            ASSERT_EQ(subscriptionKey(wide), normalizedDescription(wide)) << '"' << wide << '"';
        }
    }
}

TEST(Subscriptions, MonthlyExample)
{
    Ledger ledger = chargesOn({day(2026, 1, 5, 9, 30), day(2026, 2, 5, 9, 30), day(2026, 3, 5, 9, 30)});
    const auto found = detectedSubscriptions(ledger, day(2026, 3, 20), rome());
    ASSERT_EQ(found.size(), 1u);
    const DetectedSubscription& s = found[0];
    EXPECT_EQ(s.id, "streaming");
    EXPECT_EQ(s.name, "Streaming");
    EXPECT_EQ(s.categoryID, "abbonamenti");
    EXPECT_EQ(s.accountID, "principale");
    EXPECT_EQ(s.frequency, Frequency::monthly);
    EXPECT_EQ(s.occurrences, 3);
    EXPECT_EQ(s.amount, dec("12.99"));
    EXPECT_EQ(s.previousAmount, dec("12.99"));
    EXPECT_EQ(s.lastDate, day(2026, 3, 5, 9, 30));
    // The next charge is a calendar month after the last, at the same local time, although Italian
    // clocks change on 29 March. Adding the typical gap of 28 to 31 days would not always land on
    // the 5th.
    EXPECT_EQ(s.nextExpected, day(2026, 4, 5, 9, 30));
    EXPECT_EQ(s.monthlyAmount(), dec("12.99"));
    EXPECT_EQ(s.yearlyAmount(), dec("155.88"));
    EXPECT_FALSE(s.isRecurring);
}

TEST(Subscriptions, GroupTests)
{
    const Instant start = day(2025, 1, 6);
    struct Case {
        const char* name;
        std::vector<int> gaps;
        std::vector<const char*> amounts; // one per charge; empty: 10 each
        std::optional<Frequency> expected;
    };
    // Monthly takes three charges, weekly four and yearly two. A fitting median is not enough:
    // gaps of 20, 30, 30, 45 and 45 have median 30 and still fail, while a single odd gap of 45
    // among four is accepted. For amounts, 9 and 12 differ by 3, exactly a quarter of 12, and
    // pass; 8.99 and 12 differ by 3.01 and fail.
    const std::vector<Case> cases = {
        {"two monthly charges", {31}, {}, std::nullopt},
        {"three monthly charges", {31, 28}, {}, Frequency::monthly},
        {"two charges a year apart", {365}, {}, Frequency::yearly},
        {"three weekly charges", {7, 7}, {}, std::nullopt},
        {"four weekly charges", {7, 7, 7}, {}, Frequency::weekly},
        {"median 31 of 28, 30, 31, 45", {31, 30, 28, 45}, {}, Frequency::monthly},
        {"too irregular", {20, 30, 30, 45, 45}, {}, std::nullopt},
        {"median between rhythms", {15, 15, 15}, {}, std::nullopt},
        {"lowest monthly median", {26, 26, 30}, {}, Frequency::monthly},
        {"highest monthly median", {35, 35, 30}, {}, Frequency::monthly},
        {"below the monthly rhythm", {25, 25, 25}, {}, std::nullopt},
        {"above the monthly rhythm", {36, 36, 36}, {}, std::nullopt},
        {"350 days", {350}, {}, Frequency::yearly},
        {"380 days", {380}, {}, Frequency::yearly},
        {"381 days", {381}, {}, std::nullopt},
        {"spread: 10 and 21", {365}, {"10", "21"}, std::nullopt},
        {"median: 10 and 20", {365}, {"10", "20"}, std::nullopt},
        {"exactly a quarter: 9 and 12", {365}, {"9", "12"}, Frequency::yearly},
        {"just past a quarter: 8.99 and 12", {365}, {"8.99", "12"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        const auto dates = everyNDays(start, c.gaps);
        for (std::size_t i = 0; i < dates.size(); ++i) {
            ledger.transactions.push_back(
                expense(c.amounts.empty() ? "10" : c.amounts[i], dates[i], "Palestra", "svago"));
        }
        const auto found = detectedSubscriptions(ledger, later(), rome());
        // Must stop the test on a mismatch, because found[0] is read below.
        ASSERT_EQ(found.size(), c.expected ? 1u : 0u);
        if (c.expected) {
            EXPECT_EQ(found[0].frequency, *c.expected);
            EXPECT_EQ(found[0].occurrences, static_cast<long long>(dates.size()));
        }
    }
}

TEST(Subscriptions, DerivedFigures)
{
    DetectedSubscription weekly;
    weekly.frequency = Frequency::weekly;
    weekly.amount = dec("10.00");
    // A year has 52 weekly charges: 10.00 × 52 / 12 is 43.333…, rounded to cents. The yearly
    // figure comes from the 52 charges, not from twelve times the rounded month, which would be
    // 519.96.
    EXPECT_EQ(weekly.monthlyAmount(), dec("43.33"));
    EXPECT_EQ(weekly.yearlyAmount(), dec("520"));
    DetectedSubscription yearly;
    yearly.frequency = Frequency::yearly;
    yearly.amount = dec("100.06");
    EXPECT_EQ(yearly.monthlyAmount(), dec("8.34")); // 8.338… rounded
    EXPECT_EQ(yearly.yearlyAmount(), dec("100.06"));

    struct Increase {
        std::optional<const char*> previous;
        const char* amount;
        bool increase;
    };
    // 10.19 is 1.9% above 10.00 and does not count, 10.21 is 2.1% above and does, so tiny changes
    // raise no notice. Without an earlier amount, or with zero, there is nothing to compare and
    // the answer is false.
    for (const auto& c : std::vector<Increase> {
             {"10.00", "10.19", false}, {"10.00", "10.21", true}, {"0", "5", false}, {std::nullopt, "5", false}}) {
        DetectedSubscription s;
        s.amount = dec(c.amount);
        if (c.previous) {
            s.previousAmount = dec(*c.previous);
        }
        EXPECT_EQ(s.hasPriceIncrease(), c.increase) << c.amount;
    }

    DetectedSubscription monthly;
    monthly.frequency = Frequency::monthly;
    monthly.nextExpected = day(2026, 5, 5);
    // The grace period after the expected date depends on the rhythm: seven days for monthly,
    // three for weekly, twenty for yearly. Its last instant is still on time, and one second more
    // is overdue.
    EXPECT_FALSE(monthly.isOverdue(day(2026, 5, 12), rome()));
    EXPECT_TRUE(monthly.isOverdue(day(2026, 5, 12) + std::chrono::seconds(1), rome()));
    weekly.nextExpected = day(2026, 5, 5);
    EXPECT_FALSE(weekly.isOverdue(day(2026, 5, 8), rome()));
    EXPECT_TRUE(weekly.isOverdue(day(2026, 5, 8, 12, 0, 1), rome()));
    yearly.nextExpected = day(2026, 5, 5);
    EXPECT_FALSE(yearly.isOverdue(day(2026, 5, 25), rome()));
    EXPECT_TRUE(yearly.isOverdue(day(2026, 5, 25, 12, 0, 1), rome()));
}

TEST(Subscriptions, WhatIsConsideredAndHowChargesGroup)
{
    Ledger ledger;
    ledger.accounts.push_back(account("conto-B", "Carta"));
    const auto dates = everyNDays(day(2025, 11, 3), {30, 31, 30});
    // All four reduce to the key "musica", while "Musica Famiglia" has a key of its own and must
    // stay apart.
    const char* musicNotes[] = {"Musica 03/24", "MUSICA", "musica", "Musica!"};
    for (std::size_t i = 0; i < dates.size(); ++i) {
        ledger.transactions.push_back(expense("9.99", dates[i], musicNotes[i], "abbonamenti"));
        ledger.transactions.push_back(expense("15", dates[i], "Musica Famiglia", "abbonamenti"));
        // Income and transfers on the same regular dates must not be reported, so two results are
        // expected below and not four.
        ledger.transactions.push_back(income("50", dates[i], "Rimborso"));
        ledger.transactions.push_back(transfer("200", dates[i], "Risparmio", "principale", "conto-B"));
    }
    Transaction posted = expense("9.99", dates.back(), "musica", "abbonamenti", "conto-B");
    ledger.transactions.push_back(posted); // the same day as the last: the later one in the book is latest

    const auto found = detectedSubscriptions(ledger, later(), rome());
    // "Musica Famiglia" comes first because 15 × 12 = 180 a year is more than 9.99 × 12 = 119.88.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, "musica famiglia");
    EXPECT_EQ(found[1].id, "musica");
    EXPECT_EQ(found[1].occurrences, 5);
    EXPECT_EQ(found[1].name, "musica");
    EXPECT_EQ(found[1].accountID, "conto-B");

    // Charges after now are left out: at noon of the last day the last charges count, before it not.
    const Instant lastNoon = dates.back();
    EXPECT_EQ(detectedSubscriptions(ledger, lastNoon, rome())[1].occurrences, 5);
    // One second before noon both charges of the last day drop out, the one on conto-B included,
    // so five become three and the account goes back to that of the third date.
    const auto before = detectedSubscriptions(ledger, lastNoon - std::chrono::seconds(1), rome());
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[1].occurrences, 3);
    EXPECT_EQ(before[1].lastDate, dates[2]);
    EXPECT_EQ(before[1].accountID, "principale");
}

TEST(Subscriptions, OrderByYearlyAmountThenName)
{
    Ledger ledger;
    const auto monthly = everyNDays(day(2025, 1, 10), {31, 28, 31});
    for (Instant d : monthly) {
        // Zeta enters the book before Beta, so the order expected below cannot come from the order
        // of the charges. Both cost 120 a year and go by name; Alfa comes last with 2.00 × 52 =
        // 104, though first by name.
        ledger.transactions.push_back(expense("10.00", d, "Zeta mensile"));
        ledger.transactions.push_back(expense("10", d, "Beta mensile"));
    }
    for (Instant d : everyNDays(day(2025, 1, 6), {7, 7, 7})) {
        ledger.transactions.push_back(expense("2.00", d, "Alfa settimanale"));
    }
    std::vector<std::string> names;
    for (const auto& s : detectedSubscriptions(ledger, later(), rome())) {
        names.push_back(s.name);
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Beta mensile", "Zeta mensile", "Alfa settimanale"}));
}

// Charges whose notes differ in case, spacing, digits, accents or length stay one group however many
// other keys come before, among and after them; amounts, counts and order are those of the groups
// alone, equal yearly amounts going by name.
TEST(Subscriptions, GroupsHoldAmongManyOtherKeys)
{
    // Makes a note of more than a hundred bytes whose distinguishing words stand at its far end.
    // The digits and dashes vanish, leaving "polizza rata" in the key.
    const std::string longTail = " " + std::string(90, '-') + " POLIZZA 4471 RATA ";
    struct Series {
        std::vector<std::string> notes; // taken in turn
        std::vector<const char*> amounts; // one per charge
        Instant first;
        std::vector<int> gaps;
    };
    // Within a series the notes differ but the key does not. In "N.E.T. NETFLIX" the three single
    // letters are dropped, leaving "netflix".
    const std::vector<Series> series = {
        {{"Rivista annuale"}, {"120", "120"}, day(2024, 3, 1), {365}},
        {{"NETFLIX", "  netflix ", "Netflix 02/26", "N.E.T. NETFLIX"}, {"12.99", "12.99", "13.99", "13.99"},
            day(2025, 1, 15), {31, 28, 31}},
        {{"Caffè abbonamento", "CAFFE ABBONAMENTO", "caffe' abbonamento 3"}, {"20", "20", "20", "20", "20.50"},
            day(2024, 9, 2), {31, 59, 31, 30}}, // one month skipped
        {{"ADDEBITO SDD ASSICURAZIONE" + longTail + "01", "Addebito SDD assicurazione" + longTail + "02"},
            {"5", "5", "5", "5"}, day(2025, 6, 2), {7, 7, 7}},
        {{"Palestra mese"}, {"10", "10", "10"}, day(2025, 2, 1), {30, 31}},
    };
    Ledger ledger;
    // Counts on through all calls, so no filler name is used twice. The total is 200 + 18 × 20 +
    // 100 = 660, within the 26 × 26 = 676 pairs of letters; with more, the second character would
    // run past z.
    int others = 0;
    // One charge each under a key of its own: "negozio aa", "negozio ba", …
    const auto addOthers = [&](int count) {
        for (int i = 0; i < count; ++i, ++others) {
            // The first letter changes fastest. The 7 added to the note below is not part of the
            // key, and a key with a single charge can form no rhythm.
            const std::string name = {static_cast<char>('a' + others % 26), static_cast<char>('a' + others / 26)};
            ledger.transactions.push_back(
                expense("10", rome().addingDays(day(2023, 1, 1), others), "Negozio " + name + " 7"));
        }
    };
    addOthers(200);
    for (const Series& s : series) {
        const auto dates = everyNDays(s.first, s.gaps);
        for (std::size_t i = 0; i < dates.size(); ++i) {
            ledger.transactions.push_back(expense(s.amounts[i], dates[i], s.notes[i % s.notes.size()], "abbonamenti"));
            // Twenty new keys after each charge keep the charges of a series far apart in the
            // book.
            addOthers(20);
        }
    }
    addOthers(100);

    struct Expected {
        std::string id;
        std::string name;
        Frequency frequency;
        long long occurrences;
        const char* amount;
        const char* previousAmount;
    };
    // Highest yearly amount first: 5 × 52 = 260, 20.50 × 12 = 246, 13.99 × 12 = 167.88, then two
    // at 120 by name. The name shown is the note of the latest charge: the fifth coffee charge has
    // index 4, and 4 % 3 = 1 picks "CAFFE ABBONAMENTO". The previous amount is that of the charge
    // just before, so netflix shows 13.99 twice.
    const std::vector<Expected> expected = {
        {"addebito sdd assicurazione polizza rata", "Addebito SDD assicurazione" + longTail + "02", Frequency::weekly,
            4, "5", "5"},
        {"caffe abbonamento", "CAFFE ABBONAMENTO", Frequency::monthly, 5, "20.50", "20"},
        {"netflix", "N.E.T. NETFLIX", Frequency::monthly, 4, "13.99", "13.99"},
        {"palestra mese", "Palestra mese", Frequency::monthly, 3, "10", "10"},
        {"rivista annuale", "Rivista annuale", Frequency::yearly, 2, "120", "120"},
    };
    const auto found = detectedSubscriptions(ledger, later(), rome());
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(found[i].id, expected[i].id);
        EXPECT_EQ(found[i].name, expected[i].name);
        EXPECT_EQ(found[i].frequency, expected[i].frequency);
        EXPECT_EQ(found[i].occurrences, expected[i].occurrences);
        EXPECT_EQ(found[i].amount, dec(expected[i].amount));
        EXPECT_EQ(found[i].previousAmount, dec(expected[i].previousAmount));
    }
}

// Longer notes than the other key tests use, with words of one, two and more letters at either end.
TEST(Subscriptions, KeysOfLongerNotes)
{
    struct Case {
        std::string note;
        std::string key;
    };
    const std::string dashes(70, '-');
    // A long run of dashes separates words just as one blank does, and adds nothing at either end.
    // A word of 150 letters is kept whole. The last note holds a middle dot, which is not ASCII
    // and yet only separates.
    const std::vector<Case> cases = {
        {"PAGAMENTO POS ESSELUNGA MILANO 12/03", "pagamento pos esselunga milano"},
        {"a PAGAMENTO" + dashes + "POS b", "pagamento pos"},
        {"ab" + dashes + "cd" + dashes + "e", "ab cd"},
        {dashes + "Xy" + dashes, "xy"},
        {std::string(150, 'Q') + " z", std::string(150, 'q')},
        {"x y z " + dashes + " w", ""},
        {"Rata 3 di 12 \xC2\xB7 Assicurazione" + dashes, "rata di assicurazione"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(subscriptionKey(c.note), c.key);
        EXPECT_EQ(normalizedDescription(c.note), c.key);
    }
}

TEST(Subscriptions, IgnoreRestoreAndMakeRecurring)
{
    Ledger ledger = chargesOn(everyNDays(day(2025, 1, 5), {31, 28, 31}));
    // Linking the last of the four charges to a rule is enough to mark the subscription as
    // recurring, even though the ledger holds no rule with that id.
    ledger.transactions.modify(3, [](Transaction& t) { t.recurringRuleID = Uuid::random(); });
    const DetectedSubscription s = detectedSubscriptions(ledger, later(), rome()).at(0);
    EXPECT_TRUE(s.isRecurring);

    ignoreSubscription(ledger, s.id);
    // Ignoring the same key again must not store it twice.
    ignoreSubscription(ledger, s.id);
    EXPECT_EQ(ledger.ignoredSubscriptions.size(), 1u);
    EXPECT_TRUE(detectedSubscriptions(ledger, later(), rome()).empty());
    restoreIgnoredSubscriptions(ledger);
    // Ignoring hides the result and leaves the charges alone, so after restoring, the same
    // subscription comes back equal in each field.
    EXPECT_EQ(detectedSubscriptions(ledger, later(), rome()), std::vector<DetectedSubscription> {s});

    createRecurringRule(ledger, s);
    ASSERT_EQ(ledger.recurringRules.size(), 1u);
    const RecurringRule& rule = ledger.recurringRules[0];
    EXPECT_FALSE(rule.id.isNil());
    EXPECT_EQ(rule.kind, TransactionKind::expense);
    EXPECT_EQ(rule.amount, s.amount);
    EXPECT_EQ(rule.categoryID, "abbonamenti");
    EXPECT_EQ(rule.accountID, "principale");
    EXPECT_EQ(rule.note, "Streaming");
    EXPECT_EQ(rule.frequency, Frequency::monthly);
    // The rule starts at the next expected charge, after the ones already in the book.
    EXPECT_EQ(rule.startDate, s.nextExpected);
    EXPECT_FALSE(rule.transferToAccountID || rule.endDate || rule.lastGenerated);

    // A subscription whose category no longer exists cannot become a rule; nothing changes.
    DetectedSubscription orphan = s;
    // The changed category also keeps this from matching the rule made above; otherwise the call
    // could return early without reaching the category check.
    orphan.categoryID = "custom-gone";
    const Ledger before = ledger;
    EXPECT_THROW(createRecurringRule(ledger, orphan), LedgerError);
    // The refusal must come before anything is written, leaving the ledger equal to its copy.
    EXPECT_EQ(ledger, before);
}

TEST(Subscriptions, ASecondRuleIsNeverMadeForTheSameSubscription)
{
    Ledger ledger = chargesOn(everyNDays(day(2025, 1, 5), {31, 28, 31}));
    const DetectedSubscription s = detectedSubscriptions(ledger, later(), rome()).at(0);
    ASSERT_FALSE(s.isRecurring);

    // The rule made for it counts until its first charge is posted; a rule that differs in any of the
    // compared fields is another expense.
    RecurringRule made;
    made.id = Uuid::random();
    // The amount and the start date differ from the subscription on purpose: neither is compared,
    // so the unchanged rule must still count as the same expense.
    made.amount = dec("99");
    made.categoryID = s.categoryID;
    made.accountID = s.accountID;
    made.note = s.name;
    made.frequency = s.frequency;
    made.startDate = day(2024, 1, 1);
    struct Case {
        const char* name;
        std::function<void(RecurringRule&)> change;
        bool counts;
    };
    const Case cases[] = {
        {"same note, account, category and frequency", [](RecurringRule&) {}, true},
        {"other note", [](RecurringRule& r) { r.note = "Streaming famiglia"; }, false},
        {"note in other letter case", [](RecurringRule& r) { r.note = "streaming"; }, false},
        {"other account", [](RecurringRule& r) { r.accountID = "carta"; }, false},
        {"other category", [](RecurringRule& r) { r.categoryID = "svago"; }, false},
        {"other frequency", [](RecurringRule& r) { r.frequency = Frequency::yearly; }, false},
        {"an income", [](RecurringRule& r) { r.kind = TransactionKind::income; }, false},
        {"a transfer", [](RecurringRule& r) { r.transferToAccountID = "carta"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on its own copy of the ledger, which has no rules yet, so the counts
        // below start from zero.
        Ledger book = ledger;
        RecurringRule rule = made;
        c.change(rule);
        book.recurringRules.push_back(rule);
        EXPECT_EQ(hasRecurringRule(book, s), c.counts);
        createRecurringRule(book, s);
        // With a matching rule the call adds nothing and the count stays at one; otherwise a
        // second rule joins the one put in by hand.
        EXPECT_EQ(book.recurringRules.size(), c.counts ? 1u : 2u);
    }

    // Two presses before the rule has posted anything make one rule.
    createRecurringRule(ledger, s);
    createRecurringRule(ledger, s);
    EXPECT_EQ(ledger.recurringRules.size(), 1u);
    EXPECT_TRUE(hasRecurringRule(ledger, s));
}
