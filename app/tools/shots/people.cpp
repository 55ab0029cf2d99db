// Shots of the shared-expenses page: a person selected with balance, form and history; the page with no
// selection and a refused name under the add row; a person's form refused with its message.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/people/person_detail.h"
#include "app/ui/people/shared_view.h"
#include "core/amount_parser.h"
#include "core/shared_balances.h"

#include <QLineEdit>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::ShotContext;

namespace {

// Both the first name added and the mark by which addPeople recognises that it has already run, so
// the two uses must stay the same text.
const char* const giulia = "Giulia";

// Three people on the sample book, with shares of its recent dinners and groceries and a few entries
// (added once; later themes find them there).
void addPeople(LedgerViewModel& model)
{
    for (const Person& person : model.ledger().people)
        if (person.name == giulia)
            return;
    // The order counts: the indexes further down take 0 for Giulia, 1 for Marco and 2 for Luca.
    for (const char* name : {giulia, "Marco Bianchi", "Luca <b>& Sara</b>"})
        model.addPerson(name);
    const std::vector<Person> people = model.ledger().people;
    const Instant since = model.calendar().date(2026, 1, 1);
    // Shares and entries are written inside one applyChange, on the book it hands over. The people
    // were copied beforehand, so their ids are at hand here.
    model.applyChange([&](Ledger& book) {
        // Copies are collected first, so the loop over the book's transactions is finished before
        // updateTransaction starts changing them.
        std::vector<Transaction> shared;
        for (const Transaction& t : book.transactions)
            if (t.kind == TransactionKind::expense && !t.transferToAccountID && t.date >= since
                && (t.categoryID == "ristoranti" || t.categoryID == "spesa"))
                shared.push_back(t);
        // Takes every other movement and alternates two people: i = 0, 2, 4, 6 gives people 0, 1,
        // 0, 1. Luca gets no share.
        for (std::size_t i = 0; i < shared.size(); i += 2) {
            Transaction t = shared[i];
            const Person& person = people[(i / 2) % 2];
            // The person owes half, rounded to cents: 86.40 gives a share of 43.20.
            t.setShares({{person.id, roundedToCents(t.amount / Decimal(2))}});
            book.updateTransaction(std::move(t));
        }
        const auto entry = [&](const Person& person, SharedEntry::Kind kind, int amount, int month, int day,
                               const char* note) {
            addSharedEntry(book,
                {Uuid::random(), person.id, kind, Decimal(amount), model.calendar().date(2026, month, day, 12), note});
        };
        entry(people[0], SharedEntry::Kind::paymentReceived, 40, 3, 10, "");
        entry(people[0], SharedEntry::Kind::theyPaidForMe, 18, 3, 12, "Biglietti del cinema");
        entry(people[1], SharedEntry::Kind::paymentMade, 25, 2, 20, "");
        // Luca's only item, so his balance comes from this entry alone.
        entry(people[2], SharedEntry::Kind::theyPaidForMe, 12, 3, 1, "Taxi <i>notturno</i>");
    });
}

// Returns the concrete type because the callers go on to select a person or fill the name field.
SharedView* sharedPage(ShotContext& context)
{
    addPeople(context.model);
    auto* page = new SharedView(context.model);
    page->setMinimumHeight(760);
    return page;
}

QWidget* personSelected(ShotContext& context)
{
    SharedView* page = sharedPage(context);
    // addPeople has run by now, so the list is not empty and front() is valid.
    page->select(context.model.ledger().people.front().id);
    return page;
}

QWidget* nameRefused(ShotContext& context)
{
    SharedView* page = sharedPage(context);
    // Differs from the stored "Marco Bianchi" only in its capitals, so the refusal shows that case
    // does not make a new name.
    page->nameField()->setText(QStringLiteral("marco bianchi"));
    page->addPerson();
    return page;
}

QWidget* entryRefused(ShotContext& context)
{
    addPeople(context.model);
    auto* detail = new PersonDetail(context.model, context.model.ledger().people[1]);
    // A well-formed number but a negative one, so the sign is what gets refused, not the reading
    // of the text.
    detail->amountField()->setText(QStringLiteral("-5"));
    detail->noteField()->setText(QStringLiteral("Regalo per Anna"));
    detail->record();
    detail->setMinimumHeight(620);
    return detail;
}

const tools::ShotArea people(QStringLiteral("people"),
    {
        {QStringLiteral("shared_person"), 1000, personSelected, true, tools::pageVariants},
        {QStringLiteral("shared_name_refused"), 1000, nameRefused},
        {QStringLiteral("person_entry_refused"), 640, entryRefused},
    });

} // namespace
