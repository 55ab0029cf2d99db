/*
 * Builds a copy of a ledger whose texts are stretched to set lengths, so layouts meet names far
 * longer than usual. The stretching is done by longText, which pads a readable start with words
 * from one fixed list, so a given start and length give the same text on every run. withLongNames
 * first adds accounts and categories, then rewrites the movements to point at some of them, and
 * after that fills in people, goals, loans, assets, searches and rules, with dates reckoned from
 * `now`.
 */
#include "app/tools/long_name_book.h"

#include <QString>
#include <QStringList>
#include <map>

namespace orvanta::tools {

namespace {

// Split once, on first use, and kept from then on. The accented letter and the ampersand bring
// non-ASCII text and a markup character into names long enough to reach them.
const QStringList& filler()
{
    static const QStringList words = QStringLiteral(
        "presso la filiale di via Garibaldi con addebito diretto mensile riferimento mandato SEPA numero "
        "IT00X0000000000 emesso dalla società & figli per conto del titolare della carta terminante in 4321 "
        "descrizione completa dell'operazione come riportata nell'estratto conto della banca")
                                         .split(QLatin1Char(' '));
    return words;
}

std::string named(const char* start, std::size_t length)
{
    return longText(start, length);
}

// Written ids keep the records the same from run to run; a text that does not parse gets a random
// id instead, which would change each time.
Uuid fixedID(const char* text)
{
    return Uuid::parse(text).value_or(Uuid::random());
}

} // namespace

std::string longText(const std::string& start, std::size_t length)
{
    QString text = QString::fromStdString(start);
    const QStringList& words = filler();
    // Length counts UTF-16 units, so "à" is one here though it takes two bytes in the returned
    // UTF-8. The word list starts over when used up, and a start already long enough gets no
    // words.
    for (qsizetype i = 0; text.size() < static_cast<qsizetype>(length); ++i)
        text += QLatin1Char(' ') + words.at(i % words.size());
    // Cuts wherever the length falls, inside a word too, and shortens a start that is too long.
    // The main account's 53 characters grow by "presso", "la" and "filiale" to 71; cut to 64 they
    // end in the blank after "la", so the name ends in "lax".
    text.truncate(static_cast<qsizetype>(length));
    // Never a trailing blank: names are stored trimmed.
    if (text.endsWith(QLatin1Char(' ')))
        text.back() = QLatin1Char('x');
    return text.toStdString();
}

// Works on its own copy, so the caller's book stays as it was. Accounts, categories, the rule and
// the recurring movement are appended to what the sample holds; people, shared entries, goals,
// loans, assets and saved searches replace it.
Ledger withLongNames(Ledger book, const Calendar& calendar, Instant now)
{
    // With `now` at 10:30 on 15 March, daysAgo(4) is noon on 11 March.
    const auto daysAgo = [&](int days) { return calendar.noonOfDay(calendar.addingDays(now, -days)); };
    // An amount that does not parse becomes 0 rather than stopping the run.
    const auto money = [](const char* text) { return Decimal::parse(text).value_or(Decimal(0)); };

    // Accounts: the main one keeps its id; two more, one of them a card that takes the fuel expenses.
    for (Account& account : book.accounts)
        if (account.isMain())
            account.name = named("Conto corrente principale cointestato con la famiglia", 64);
    Account savings;
    savings.id = "conto-00000000-0000-4000-8000-00000000A001";
    savings.name = named("Conto deposito vincolato \"Risparmio Più\" a 36 mesi", 120);
    savings.symbol = "building.columns";
    savings.openingBalance = money("15000");
    Account card;
    // The fuel movements are moved here by this id, so it has to be set before the update below
    // runs.
    card.id = "conto-00000000-0000-4000-8000-00000000A002";
    card.name = named("Carta di credito <Oro> & servizi", 300);
    card.symbol = "creditcard";
    card.lowBalanceThreshold = money("100");
    book.accounts.push_back(savings);
    book.accounts.push_back(card);

    // Custom categories, in use.
    TransactionCategory hobby {"custom-00000000-0000-4000-8000-00000000C001",
        named("Hobby, tempo libero e piccole spese per la casa & il giardino", 80), "paintpalette",
        TransactionKind::expense};
    TransactionCategory side {"custom-00000000-0000-4000-8000-00000000C002",
        named("Entrate occasionali da lavori di traduzione e consulenza", 200), "briefcase", TransactionKind::income};
    book.customCategories.push_back(hobby);
    book.customCategories.push_back(side);

    // Statement descriptions of 110 characters; equal descriptions stay equal.
    std::map<std::string, std::string> descriptions;
    book.transactions.updateWhere([](const Transaction&) { return true; },
        [&](Transaction& t) {
            // A copy of the original description: the tests further down still need it after
            // t.note has been replaced.
            const std::string note = t.note.str();
            auto found = descriptions.find(note);
            // longText gives equal output for equal input, so the map only saves building the same
            // description again. The prefix takes 14 of the 110 characters, leaving 96 for the
            // original and the filler.
            if (found == descriptions.end())
                found = descriptions.emplace(note, longText("PAGAMENTO POS " + note, 110)).first;
            t.note = found->second;
            if (note == "Carburante")
                t.accountID = card.id;
            if (note == "Cinema")
                t.categoryID = hobby.id;
            if (note == "Rimborso")
                t.categoryID = side.id;
        });

    // People, with shares of the dinners and entries of their own.
    Person anna {
        fixedID("00000000-0000-4000-8000-00000000B001"), named("Anna Maria Francesca Beatrice Colonna di Paliano", 70)};
    Person flat {fixedID("00000000-0000-4000-8000-00000000B002"),
        named("Coinquilini dell'appartamento di via Mazzini 12, interno 7", 250)};
    book.people = {anna, flat};
    // Searches the descriptions as already rewritten: a "Cena" within the first 96 characters of
    // the original is still there, since the prefix goes in front and only the far end is cut.
    book.transactions.updateWhere(
        [](const Transaction& t) { return t.note.view().find("Cena") != std::string_view::npos; },
        [&](Transaction& t) {
            // The same 10 and 5 for each dinner, whatever it cost.
            t.setShares({{anna.id, money("10")}, {flat.id, money("5")}});
        });
    SharedEntry repaid;
    repaid.id = fixedID("00000000-0000-4000-8000-00000000B101");
    repaid.personID = anna.id;
    repaid.kind = SharedEntry::Kind::paymentReceived;
    repaid.amount = money("25");
    repaid.date = daysAgo(4);
    repaid.note = longText("Bonifico di restituzione per la cena di compleanno", 110);
    // Copied for its date, four days ago; the other fields set above are all replaced.
    SharedEntry paidForMe = repaid;
    paidForMe.id = fixedID("00000000-0000-4000-8000-00000000B102");
    paidForMe.personID = flat.id;
    paidForMe.kind = SharedEntry::Kind::theyPaidForMe;
    paidForMe.amount = money("42.50");
    paidForMe.note = longText("Bolletta della luce del bimestre anticipata dai coinquilini", 110);
    book.sharedEntries = {repaid, paidForMe};

    // Savings goals.
    SavingsGoal trip;
    trip.id = fixedID("00000000-0000-4000-8000-00000000D001");
    trip.name = named("Viaggio in Giappone per il decimo anniversario di matrimonio", 60);
    trip.symbol = "airplane";
    trip.target = money("6000");
    trip.deadline = calendar.noonOfDay(calendar.addingMonths(now, 9));
    trip.createdAt = daysAgo(200);
    // The negative amount takes money back out: 800 less 120 leaves 680 towards the target of
    // 6000.
    trip.contributions = {{fixedID("00000000-0000-4000-8000-00000000D101"), daysAgo(150), money("800"),
                              longText("Tredicesima messa da parte", 110)},
        {fixedID("00000000-0000-4000-8000-00000000D102"), daysAgo(30), money("-120"),
            longText("Anticipo per la prenotazione dell'albergo", 110)}};
    // Starts as the trip, so whatever must differ is overwritten: the deadline is cleared and the
    // contributions replaced, while createdAt stays 200 days back.
    SavingsGoal fund = trip;
    fund.id = fixedID("00000000-0000-4000-8000-00000000D002");
    fund.name = named("Fondo per le emergenze & le spese impreviste della casa", 300);
    fund.symbol = "umbrella";
    fund.target = money("10000");
    fund.deadline.reset();
    fund.contributions = {{fixedID("00000000-0000-4000-8000-00000000D103"), daysAgo(60), money("1500"), ""}};
    book.savingsGoals = {trip, fund};

    // Loans and assets.
    Loan mortgage;
    mortgage.id = fixedID("00000000-0000-4000-8000-00000000E001");
    mortgage.name = named("Mutuo prima casa a tasso fisso con la Banca di Credito Cooperativo", 90);
    mortgage.principal = money("180000");
    mortgage.annualRate = money("3.2");
    mortgage.months = 300;
    // A first payment in the past puts the loan partway through its term: 26 months into 300 here,
    // 5 into 48 for the car.
    mortgage.firstPayment = calendar.noonOfDay(calendar.addingMonths(now, -26));
    mortgage.accountID = std::string(Account::mainID);
    mortgage.categoryID = "casa";
    // The car loan keeps the mortgage's account, the main one.
    Loan car = mortgage;
    car.id = fixedID("00000000-0000-4000-8000-00000000E002");
    car.name = named("Finanziamento dell'auto <nuova> & dell'assicurazione", 300);
    car.principal = money("14000");
    car.annualRate = money("6.9");
    car.months = 48;
    car.firstPayment = calendar.noonOfDay(calendar.addingMonths(now, -5));
    car.categoryID = "trasporti";
    book.loans = {mortgage, car};
    book.assets = {
        Asset(fixedID("00000000-0000-4000-8000-00000000F001"),
            named("Appartamento al secondo piano di via Mazzini con cantina e box auto", 100), "house",
            {{calendar.noonOfDay(calendar.addingMonths(now, -14)), money("210000")},
                {calendar.noonOfDay(calendar.addingMonths(now, -2)), money("218500")}}),
        Asset(fixedID("00000000-0000-4000-8000-00000000F002"),
            named("Portafoglio titoli \"prudente\" presso la banca & fondi pensione", 300), "chart.line.uptrend.xyaxis",
            {{calendar.noonOfDay(calendar.addingMonths(now, -6)), money("23400")}}),
    };

    // Saved searches, a rule and a recurring movement.
    SavedSearch dinners;
    dinners.id = fixedID("00000000-0000-4000-8000-00000000A101");
    dinners.name = named("Cene e aperitivi con gli amici del fine settimana", 60);
    dinners.filter.text = "Cena";
    SavedSearch large = dinners;
    large.id = fixedID("00000000-0000-4000-8000-00000000A102");
    large.name = named("Spese sopra i cento euro pagate con la carta <Oro> & altro", 300);
    // Drops the text copied from the dinner search, leaving the minimum of 100 as the condition
    // set here.
    large.filter.text.clear();
    large.filter.minAmount = money("100");
    book.savedSearches = {dinners, large};
    book.categoryRules.push_back(
        {fixedID("00000000-0000-4000-8000-00000000A201"), longText("PAGAMENTO POS Supermercato", 120), "spesa"});
    RecurringRule gym;
    gym.id = fixedID("00000000-0000-4000-8000-00000000A301");
    gym.amount = money("45");
    gym.categoryID = hobby.id;
    gym.note = longText("Abbonamento mensile alla palestra comunale con piscina", 110);
    gym.startDate = calendar.noonOfDay(calendar.addingMonths(now, -3));
    // Equal to the start date three months back, so no later occurrence is recorded as generated.
    gym.lastGenerated = gym.startDate;
    book.recurringRules.push_back(gym);
    return book;
}

} // namespace orvanta::tools
