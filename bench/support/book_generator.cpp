/*
 * Builds a synthetic household ledger from a BookShape, taking its random choices from one
 * SplitMix64 stream so that the same shape yields the same book. It first sets up accounts, custom
 * categories, budgets and people, then lists the days of the period. Next it plans which movement
 * falls on which day, fixed monthly ones before random ones, sorts that plan by day and turns each
 * entry into a Transaction with the help of the merchant and monthly tables. Settlements between
 * people come last. Each draw advances the shared stream, so adding, removing or moving one
 * changes what is generated after it.
 */
#include "bench/support/book_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace orvanta {

Uuid SplitMix64::uuid()
{
    // Two statements fix the order of the draws. As arguments of one call their order would be
    // unspecified, and one seed could give different ids.
    const std::uint64_t hi = next();
    const std::uint64_t lo = next();
    char text[37];
    // The text has 36 characters plus the terminator, hence 37 bytes. The literal 4 is the version
    // digit, and 0x8000 with 14 bits of lo keeps the fourth group between 8000 and BFFF, the
    // standard variant: top bits FFFF are masked to 3FFF and print as BFFF.
    std::snprintf(text, sizeof text, "%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(hi >> 32),
        static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0x0FFF),
        static_cast<unsigned>(0x8000 | ((lo >> 48) & 0x3FFF)), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
    return *Uuid::parse(text);
}

namespace {

Decimal cents(std::int64_t value)
{
    return Decimal::fromParts(value, -2);
}

struct Merchant {
    const char* categoryID; // built-in id, or "#n" for the n-th custom category
    const char* note; // "%s" takes a place, "%d/%m" the day
    std::int64_t minCents;
    std::int64_t maxCents;
    // Relative, not a percentage: the table's weights add up to 101, so a weight of 14 is picked
    // about 14 times in 101.
    int weight;
};

constexpr std::array<Merchant, 24> merchants {{
    {"spesa", "PAGAMENTO POS ESSELUNGA %P %D", 1500, 14000, 14},
    {"spesa", "PAGAMENTO POS COOP LOMBARDIA %P %D", 800, 9000, 10},
    {"spesa", "PAGAMENTO POS CONAD SUPERSTORE %P", 1000, 11000, 8},
    {"spesa", "PAGAMENTO CARTA LIDL ITALIA %D", 700, 6000, 6},
    {"ristoranti", "PAGAMENTO POS BAR CENTRALE %P %D", 150, 1200, 10},
    {"ristoranti", "PAGAMENTO POS PIZZERIA DA MARIO %P", 1800, 7500, 5},
    {"ristoranti", "PAGAMENTO CARTA DELIVEROO ITALY", 1200, 4500, 4},
    {"trasporti", "PAGAMENTO POS ENI STATION %P %D", 3000, 8000, 6},
    {"trasporti", "PAGAMENTO POS Q8 %P", 2500, 7000, 3},
    {"trasporti", "PAGAMENTO CARTA TRENITALIA", 900, 9500, 3},
    {"trasporti", "ADDEBITO TELEPASS", 1500, 6000, 2},
    {"svago", "PAGAMENTO CARTA CINEMA ARCADIA %P", 800, 2600, 3},
    {"svago", "PAGAMENTO CARTA TICKETONE", 2500, 9000, 1},
    {"salute", "PAGAMENTO POS FARMACIA COMUNALE %P", 400, 4500, 4},
    {"salute", "PAGAMENTO POS CENTRO MEDICO SANTAGOSTINO", 6000, 15000, 1},
    {"abbigliamento", "PAGAMENTO POS ZARA ITALIA %P", 2000, 12000, 2},
    {"abbigliamento", "PAGAMENTO CARTA DECATHLON %D", 1000, 9000, 2},
    {"casa", "PAGAMENTO POS IKEA %P", 1500, 25000, 1},
    {"casa", "PAGAMENTO POS LEROY MERLIN %P", 800, 12000, 1},
    {"altre-uscite", "PAGAMENTO CARTA AMAZON EU SARL", 900, 12000, 7},
    {"altre-uscite", "PRELIEVO BANCOMAT %P %D", 2000, 25000, 4},
    {"#0", "PAGAMENTO POS MCFIT PALESTRA %P", 2000, 4500, 1},
    {"#1", "PAGAMENTO POS ARCAPLANET %P", 1000, 6000, 2},
    {"#2", "PAGAMENTO CARTA LA FELTRINELLI %P", 1200, 6000, 1},
}};

constexpr std::array<const char*, 6> places {"MILANO", "ROMA", "TORINO", "BOLOGNA", "FIRENZE", "BERGAMO"};

struct Monthly {
    const char* categoryID;
    const char* note;
    std::int64_t centsAmount;
    // The table keeps to days up to 28, so each month has the charge, February included; day 31
    // would be skipped in shorter months.
    int day;
    TransactionKind kind;
};

constexpr std::array<Monthly, 8> monthlies {{
    {"stipendio", "BONIFICO DA ACME ITALIA SRL STIPENDIO %M", 215000, 27, TransactionKind::income},
    {"casa", "ADDEBITO SDD AFFITTO IMMOBILIARE ROSSI", 85000, 1, TransactionKind::expense},
    {"abbonamenti", "ADDEBITO SDD NETFLIX", 1299, 15, TransactionKind::expense},
    {"abbonamenti", "ADDEBITO SDD SPOTIFY AB", 1099, 9, TransactionKind::expense},
    {"bollette", "ADDEBITO SDD ENEL ENERGIA", 6800, 20, TransactionKind::expense},
    {"bollette", "ADDEBITO SDD TIM FISSO", 2990, 12, TransactionKind::expense},
    {"bollette", "ADDEBITO SDD A2A GAS", 5400, 22, TransactionKind::expense},
    {"#3", "BONIFICO DA AFFITTUARIO BOX AUTO", 9000, 5, TransactionKind::income},
}};

constexpr std::array<const char*, 12> monthNames {"GENNAIO", "FEBBRAIO", "MARZO", "APRILE", "MAGGIO", "GIUGNO",
    "LUGLIO", "AGOSTO", "SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE"};

// Expands %P to the place, %D to day/month and %M to the Italian month name. Any other letter
// after a percent sign is dropped together with the sign, while a percent sign at the very end is
// copied as it is.
std::string fillNote(std::string_view pattern, const DateComponents& day, std::string_view place)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            const char code = pattern[++i];
            if (code == 'P') {
                out += place;
            } else if (code == 'D') {
                char buf[8];
                // The remainders hold each number to two digits, so the text always fits the eight
                // bytes: 5 March gives "05/03".
                std::snprintf(buf, sizeof buf, "%02d/%02d", day.day % 100, day.month % 100);
                out += buf;
            } else if (code == 'M') {
                out += monthNames[static_cast<std::size_t>(day.month - 1)];
            }
        } else {
            out += pattern[i];
        }
    }
    return out;
}

struct Day {
    Instant noon;
    DateComponents parts;
};

} // namespace

LedgerData generateBook(const BookShape& shape)
{
    const auto calendar = Calendar::named(shape.zone);
    if (!calendar) {
        throw std::invalid_argument("unknown zone " + shape.zone);
    }
    // Created after the zone check and used for the whole book, ids included.
    SplitMix64 random(shape.seed);
    LedgerData book;

    Account main = Account::main();
    main.openingBalance = cents(250000);
    main.lowBalanceThreshold = cents(50000);
    const Account card {"conto-" + random.uuid().toString(), "Carta di credito", "creditcard", cents(0), std::nullopt};
    const Account cash {"conto-" + random.uuid().toString(), "Contanti", "banknote", cents(8000), std::nullopt};
    const Account savings {
        "conto-" + random.uuid().toString(), "Conto deposito", "building.columns", cents(1000000), std::nullopt};
    // Savings must stay last: engineBook finds it with accounts.back().
    book.accounts = {main, card, cash, savings};

    book.customCategories = {
        {"custom-" + random.uuid().toString(), "Palestra", "figure.run", TransactionKind::expense},
        {"custom-" + random.uuid().toString(), "Animali", "pawprint", TransactionKind::expense},
        {"custom-" + random.uuid().toString(), "Libri", "book", TransactionKind::expense},
        {"custom-" + random.uuid().toString(), "Affitto box", "house", TransactionKind::income},
    };
    // Resolves a table id against the custom categories, so those must be filled in first and keep
    // their order. Only one digit is read: "#3" gives the fourth category, the income one that the
    // matching monthly entry needs. Other ids pass through unchanged.
    auto categoryOf = [&](const char* id) -> std::string {
        if (id[0] == '#') {
            return book.customCategories[static_cast<std::size_t>(id[1] - '0')].id;
        }
        return id;
    };

    book.budgets = {{"spesa", cents(45000)}, {"ristoranti", cents(15000)}, {"svago", cents(10000)},
        {"trasporti", cents(20000)}, {book.customCategories[0].id, cents(6000)}};

    book.people = {{random.uuid(), "Giulia"}, {random.uuid(), "Marco"}, {random.uuid(), "Chiara"}};

    // One entry per day of the period, noon in the book's zone.
    const int years = std::max(1, shape.years);
    // Zero or negative years count as one. The loop below includes a day while its instant is
    // strictly before shape.end, and takes noon afresh from the calendar each time.
    const Instant first = calendar->addingYears(calendar->noonOfDay(shape.end), -years);
    std::vector<Day> days;
    for (Instant d = first; d < shape.end; d = calendar->addingDays(d, 1)) {
        days.push_back(Day {calendar->noonOfDay(d), calendar->components(d)});
    }
    // below(0) returns 0, so without this return the code further on would read days[0] from an
    // empty vector.
    if (days.empty()) {
        return book;
    }

    // Monthly charges and transfers first; day-to-day spending fills the rest of the count.
    struct Planned {
        std::size_t day;
        int kind; // <0: monthly #(-kind-1); 0: card settlement; 1: savings transfer; 2: cash withdrawal; 3: random
    };
    std::vector<Planned> plan;
    plan.reserve(shape.movements);
    // Fixed entries come to twelve a month, about 720 over five years. They are planned from the
    // earliest day on, so a book of only 12 movements covers just the first month and has no
    // random spending.
    for (std::size_t d = 0; d < days.size() && plan.size() < shape.movements; ++d) {
        const int dayOfMonth = days[d].parts.day;
        for (std::size_t m = 0; m < monthlies.size(); ++m) {
            if (monthlies[m].day == dayOfMonth) {
                // The shift by one keeps table index 0 apart from kind 0, the card settlement:
                // index 2 is stored as -3 and read back as 3 - 1 = 2.
                plan.push_back({d, -static_cast<int>(m) - 1});
            }
        }
        if (dayOfMonth == 3) {
            plan.push_back({d, 0});
        }
        if (dayOfMonth == 28) {
            plan.push_back({d, 1});
        }
        if (dayOfMonth == 10 || dayOfMonth == 24) {
            plan.push_back({d, 2});
        }
    }
    // The loop above tests the count once per day, so a day adding several entries could overrun
    // the requested total.
    if (plan.size() > shape.movements) {
        plan.resize(shape.movements);
    }
    while (plan.size() < shape.movements) {
        plan.push_back({static_cast<std::size_t>(random.below(days.size())), 3});
    }
    // Stability keeps fixed entries ahead of random ones on the same day and makes the order of
    // equal days well defined, which a plain sort would not.
    std::stable_sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) { return a.day < b.day; });

    int totalWeight = 0;
    for (const auto& m : merchants) {
        totalWeight += m.weight;
    }
    const std::string mainID(Account::mainID);

    for (const Planned& p : plan) {
        const Day& day = days[p.day];
        Transaction t;
        t.id = random.uuid();
        t.date = day.noon;
        t.accountID = mainID;
        // Drawn for every movement, even when its note has no place, so the stream advances
        // equally here whatever the kind.
        const std::string_view place = places[static_cast<std::size_t>(random.below(places.size()))];
        if (p.kind < 0) {
            const Monthly& m = monthlies[static_cast<std::size_t>(-p.kind - 1)];
            t.kind = m.kind;
            t.categoryID = categoryOf(m.categoryID);
            // Bills move a little from month to month; the rest are fixed.
            const std::int64_t jitter = m.categoryID == std::string_view("bollette") ? random.between(-900, 900) : 0;
            // The smallest bill is 2990 cents, so with the jitter it stays between 2090 and 3890
            // and cannot reach zero.
            t.amount = cents(m.centsAmount + jitter);
            t.note = fillNote(m.note, day.parts, place);
        } else if (p.kind <= 2) {
            // Transfers are stored as expenses of the main account, with the transfer category and
            // the receiving account marking them as such.
            t.kind = TransactionKind::expense;
            t.categoryID = std::string(TransactionCategory::transferID);
            if (p.kind == 0) {
                t.accountID = mainID;
                t.transferToAccountID = card.id;
                t.amount = cents(random.between(20000, 90000));
                t.note = "ADDEBITO SALDO CARTA DI CREDITO";
            } else if (p.kind == 1) {
                t.accountID = mainID;
                t.transferToAccountID = savings.id;
                t.amount = cents(30000);
                t.note = "GIROCONTO VERSO CONTO DEPOSITO";
            } else {
                t.accountID = mainID;
                t.transferToAccountID = cash.id;
                // Whole tens, as a cash machine pays out: 20.00 to 150.00.
                t.amount = cents(random.between(2, 15) * 1000);
                t.note = fillNote("PRELIEVO BANCOMAT %P %D", day.parts, place);
            }
        } else if (random.chance(0.02)) {
            t.kind = TransactionKind::income;
            t.categoryID = "altre-entrate";
            t.amount = cents(random.between(1000, 30000));
            t.note = fillNote(random.chance(0.5) ? "BONIFICO DA GIULIA BIANCHI RIMBORSO" : "STORNO PAGAMENTO POS %P",
                day.parts, place);
        } else {
            // Weighted pick: walk the table, subtracting weights until the rest falls inside one.
            // A pick of 15 passes the first entry (15 - 14 = 1) and lands on the second, since 1 <
            // 10. As pick is below totalWeight, an entry is always found.
            auto pick = static_cast<int>(random.below(static_cast<std::uint64_t>(totalWeight)));
            const Merchant* m = &merchants[0];
            for (const auto& candidate : merchants) {
                if (pick < candidate.weight) {
                    m = &candidate;
                    break;
                }
                pick -= candidate.weight;
            }
            t.kind = TransactionKind::expense;
            t.categoryID = categoryOf(m->categoryID);
            const std::int64_t amountCents = random.between(m->minCents, m->maxCents);
            t.amount = cents(amountCents);
            t.note = fillNote(m->note, day.parts, place);
            const auto account = random.below(10);
            // Draws 0 to 5 go to the main account, 6 to 8 to the card and 9 to cash: 60, 30 and 10
            // percent.
            t.accountID = account < 6 ? mainID : (account < 9 ? card.id : cash.id);
            if (t.categoryID == "ristoranti" && random.chance(0.15)) {
                const Person& who = book.people[static_cast<std::size_t>(random.below(book.people.size()))];
                // The person's share is half the amount rounded down, but at least one cent, so it
                // is never zero.
                t.setShares({PersonShare {who.id, cents(std::max<std::int64_t>(1, amountCents / 2))}});
            }
            if (random.chance(0.01)) {
                // Only the record is made; no file is written here.
                t.setAttachments({Attachment {random.uuid(), "scontrino.pdf", random.uuid().toString() + ".pdf",
                    random.between(20'000, 900'000), day.noon}});
            }
            if (random.chance(0.005)) {
                t.setCurrency("USD");
                // Drawn independently of t.amount, so no exchange rate links the two. The category
                // remains that of the picked merchant.
                t.setOriginalAmount(cents(random.between(1000, 20000)));
                t.note = "PAGAMENTO CARTA AMAZON.COM USD";
            }
        }
        book.transactions.push_back(std::move(t));
    }

    // A few settlements with the people who shared expenses.
    for (std::size_t d = 0; d < days.size(); d += 45) {
        const Person& who = book.people[static_cast<std::size_t>(random.below(book.people.size()))];
        const auto kind = SharedEntry::allKinds[static_cast<std::size_t>(random.below(3))];
        book.sharedEntries.push_back(
            SharedEntry {random.uuid(), who.id, kind, cents(random.between(500, 8000)), days[d].noon, "Saldo cene"});
    }
    return book;
}

} // namespace orvanta
