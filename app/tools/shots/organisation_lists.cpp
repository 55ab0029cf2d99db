// Shots of the accounts, recurring movements and categorisation rules pages, filled (the sample book
// with a card, a savings account, recurring movements and rules added once; later themes find them
// there) and empty (a model of a book that has nothing), and their editors showing a refusal.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/organisation/account_editor.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/recurring_editor.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/organisation/rule_editor.h"
#include "app/ui/organisation/rules_view.h"
#include "app/ui/widgets/segmented_control.h"
#include "core/accounts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <memory>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::ShotContext;

namespace {

// Amounts are written with a decimal point, as in "-420.50". A text that does not parse becomes 0
// instead of stopping the tool, so a mistyped figure shows up in the shot as a zero.
Decimal amount(const char* text)
{
    return Decimal::parse(text).value_or(Decimal(0));
}

// A card in debt and a savings account with a transfer to it, once.
void addAccounts(LedgerViewModel& model)
{
    // Two accounts are added below, so after the first run the book holds more than one and later
    // calls stop here. A single account does not count as already filled.
    if (model.ledger().accounts.size() > 1)
        return;
    Ledger book = model.ledger();
    // addAccount takes no threshold, so it is set on the returned copy and reaches the book only
    // through updateAccount.
    Account card = addAccount(book, "Carta di credito <b>Visa</b>", "creditcard", amount("-420.50"));
    // The opening debt of -420.50 lies above this limit of -1000, so that debt alone does not put
    // the card under its threshold.
    card.lowBalanceThreshold = amount("-1000");
    updateAccount(book, card);
    const Account savings = addAccount(book, "Conto deposito", "eurosign.circle", amount("5000"));
    // The accounts go into the model before the rule is saved, because the rule refers to the
    // savings account by its id. The book is moved away here, but savings is a separate copy and
    // its id stays usable.
    model.setLedger(std::move(book));
    const Calendar& calendar = model.calendar();
    RecurringRule saving;
    saving.id = Uuid::random();
    saving.amount = amount("250");
    // What makes this a transfer is the reserved category together with the destination account;
    // kind and frequency keep their defaults.
    saving.categoryID = std::string(TransactionCategory::transferID);
    saving.transferToAccountID = savings.id;
    saving.note = "Risparmio";
    saving.startDate = calendar.date(2026, 1, 2, 12);
    model.saveRecurring(saving);
}

// Fills the book with recurring movements of several kinds and frequencies, on top of the savings
// transfer that addAccounts saves.
void addRecurring(LedgerViewModel& model)
{
    addAccounts(model);
    // The transfer from addAccounts may already be there, so one rule must not count as filled.
    // Testing for a non-empty list would leave the page with that transfer alone.
    if (model.ledger().recurringRules.size() > 1)
        return;
    const Calendar& calendar = model.calendar();
    // Gives each rule an id of its own and leaves the end date unset; the one rule that ends gets
    // its date afterwards.
    const auto rule = [&](TransactionKind kind, const char* value, const char* category, const char* note,
                          RecurringRule::Frequency frequency, Instant start) {
        RecurringRule r;
        r.id = Uuid::random();
        r.kind = kind;
        r.amount = amount(value);
        r.categoryID = category;
        r.note = note;
        r.frequency = frequency;
        r.startDate = start;
        return r;
    };
    using F = RecurringRule::Frequency;
    const auto expense = TransactionKind::expense;
    model.saveRecurring(rule(expense, "750", "casa", "Affitto", F::monthly, calendar.date(2026, 4, 1, 12)));
    model.saveRecurring(
        rule(TransactionKind::income, "1850", "stipendio", "", F::monthly, calendar.date(2026, 3, 27, 12)));
    model.saveRecurring(
        rule(expense, "12.99", "abbonamenti", "Streaming <i>famiglia</i>", F::monthly, calendar.date(2026, 3, 31, 12)));
    model.saveRecurring(rule(expense, "35", "svago", "Palestra", F::weekly, calendar.date(2026, 3, 16, 12)));
    model.saveRecurring(
        rule(expense, "480", "trasporti", "Assicurazione auto", F::yearly, calendar.date(2026, 6, 14, 12)));
    // Start and end are the same instant, so the next monthly date, 10 May, already lies past the
    // end.
    RecurringRule ended
        = rule(expense, "29", "custom-gone", "Corso di inglese", F::monthly, calendar.date(2026, 4, 10, 12));
    ended.endDate = calendar.date(2026, 4, 10, 12);
    // A rule whose category is gone: stored as the book would hold it after a deletion.
    Ledger book = model.ledger();
    book.recurringRules.push_back(ended);
    // This replaces the whole book, so the copy has to be taken after the saves above; an earlier
    // copy would drop the rules they added.
    model.setLedger(std::move(book));
}

// Adds the rules only to a book that has none, so repeated calls do not duplicate them. The list
// mixes plain words with a pattern holding markup, a long one and a category that is gone.
void addRules(LedgerViewModel& model)
{
    if (!model.ledger().categoryRules.empty())
        return;
    const std::pair<const char*, const char*> rules[]
        = {{"esselunga", "spesa"}, {"netflix", "abbonamenti"}, {"trenitalia", "trasporti"}, {"farmacia", "salute"},
            {"<b>rimborso</b>", "altre-entrate"}, {"corso di yoga del martedì sera in palestra", "custom-gone"}};
    for (const auto& [pattern, category] : rules) {
        // The copy is taken anew on each turn, so it already holds the rules of the turns before.
        Ledger book = model.ledger();
        book.categoryRules.push_back({Uuid::random(), pattern, category});
        model.setLedger(std::move(book));
    }
}

// Made on first use by emptyBook and shared by the empty pages. The views are built on a reference
// to it, so it must not be reset while one of them is alive.
std::unique_ptr<LedgerViewModel> empty;

// A book with nothing in it, for the empty pages: no data folder, so nothing is saved. It goes with the
// application, before the objects it lives among.
LedgerViewModel& emptyBook(ShotContext& context)
{
    if (!empty) {
        // The clock keeps a copy of the instant, not of the context, so it stays valid after this
        // call and gives later shots the same time.
        const Instant now = context.model.now();
        empty = LedgerViewModel::makeDefault(
            std::nullopt, std::nullopt, context.settings, context.model.calendar(), [now] { return now; });
        // Registered only when the model is made, hence once. Qt runs the routine while the
        // application object is being destroyed; left to static destruction, the model would go
        // after the application.
        qAddPostRoutine([] { empty.reset(); });
    }
    return *empty;
}

QWidget* accountsPage(ShotContext& context)
{
    addAccounts(context.model);
    auto* page = new AccountsView(context.model);
    page->setMinimumHeight(360);
    return page;
}

// Uses the separate empty book, so the accounts that other shots add to the context's model do not
// appear here.
QWidget* accountsMainOnly(ShotContext& context)
{
    auto* page = new AccountsView(emptyBook(context));
    page->setMinimumHeight(260);
    return page;
}

QWidget* refusedAccount(ShotContext& context)
{
    auto* editor = new AccountEditor(context.model, AccountDraft::fresh());
    editor->nameField()->setText(QStringLiteral("Carta prepagata"));
    // The name is filled in, so the opening balance, written in letters, is what the save has to
    // refuse.
    editor->openingField()->setText(QStringLiteral("duecento"));
    editor->save();
    return editor;
}

QWidget* recurringPage(ShotContext& context)
{
    addRecurring(context.model);
    auto* page = new RecurringView(context.model);
    page->setMinimumHeight(560);
    return page;
}

QWidget* recurringEmpty(ShotContext& context)
{
    auto* page = new RecurringView(emptyBook(context));
    page->setMinimumHeight(420);
    return page;
}

// A transfer without an amount: "Da", "Verso" and the amount message under the dates.
QWidget* refusedRecurring(ShotContext& context)
{
    // The draft is made from the ledger, so the accounts must be there first for a transfer to
    // have somewhere to go.
    addAccounts(context.model);
    auto* editor = new RecurringEditor(
        context.model, RecurringDraft::fresh(context.model.ledger(), context.model.now(), context.model.calendar()));
    // The button is looked up by its object name, so this line depends on the control calling it
    // "transfer". The amount field is left untouched on purpose of the refusal.
    editor->kindControl()->findChild<QAbstractButton*>(QStringLiteral("transfer"))->click();
    editor->noteField()->setText(QStringLiteral("Risparmio"));
    editor->save();
    return editor;
}

QWidget* rulesPage(ShotContext& context)
{
    addRules(context.model);
    auto* page = new RulesView(context.model);
    page->setMinimumHeight(520);
    return page;
}

QWidget* rulesEmpty(ShotContext& context)
{
    auto* page = new RulesView(emptyBook(context));
    page->setMinimumHeight(420);
    return page;
}

QWidget* refusedRule(ShotContext& context)
{
    auto* editor = new RuleEditor(context.model, CategoryRuleDraft::fresh(context.model.ledger()));
    // Two spaces: the field is not empty, but the pattern holds nothing to search for.
    editor->patternField()->setText(QStringLiteral("  "));
    editor->save();
    return editor;
}

// Filled pages add the data they need themselves, so "recurring" works whether or not "accounts"
// ran before it. The empty pages are unaffected by either.
const tools::ShotArea organisationLists(QStringLiteral("organisation_lists"),
    {
        {QStringLiteral("accounts"), 760, accountsPage, true, tools::pageVariants},
        {QStringLiteral("accounts_main_only"), 760, accountsMainOnly},
        {QStringLiteral("account_editor_refused"), 0, refusedAccount, false},
        {QStringLiteral("recurring"), 760, recurringPage, true, tools::pageVariants},
        {QStringLiteral("recurring_empty"), 760, recurringEmpty},
        {QStringLiteral("recurring_editor_refused"), 0, refusedRecurring, false},
        {QStringLiteral("rules"), 760, rulesPage, true, tools::pageVariants},
        {QStringLiteral("rules_empty"), 760, rulesEmpty},
        {QStringLiteral("rule_editor_refused"), 0, refusedRule, false},
    });

} // namespace
