// Shots of the savings goals: the page without goals, the page with goals of every status and one
// history open, the contribution form with a refusal, and the goal editor with its message. Each shot
// works on a model of its own holding the sample book, so the goals added here reach no other area.

#include "app/model/ledger_view_model.h"
#include "app/tools/shot_registry.h"
#include "app/ui/goals/contribution_form.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goal_editor.h"
#include "app/ui/goals/goals_view.h"
#include "app/ui/widgets/segmented_control.h"
#include "core/savings_goals.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::ShotContext;

namespace {

// A model without stores over a copy of the sample book; it goes with the widget it is handed to. The
// long-name book keeps its own goals, named at length.
LedgerViewModel* ownModel(ShotContext& context)
{
    const Instant now = context.model.now();
    auto* model = new LedgerViewModel(
        std::nullopt, std::nullopt, std::nullopt, context.settings, context.model.calendar(), [now] { return now; });
    Ledger book = context.model.ledger();
    if (!context.longNames)
        book.savingsGoals.clear();
    model->setLedger(std::move(book));
    return model;
}

template <typename Widget> Widget* owning(Widget* widget, LedgerViewModel* model)
{
    model->setParent(widget);
    return widget;
}

SavingsGoal::Contribution contribution(
    const Calendar& calendar, int month, int day, const char* amount, const char* note, int year = 2026)
{
    return {Uuid::random(), calendar.date(year, month, day, 12), Decimal::parse(amount).value_or(Decimal(0)), note};
}

// Goals of every status on the sample book (15 March 2026).
void addGoals(LedgerViewModel& model)
{
    const Calendar& calendar = model.calendar();
    Ledger book = model.ledger();
    const auto add = [&](const char* name, const char* symbol, const char* target, std::optional<Instant> deadline,
                         Instant created, std::vector<SavingsGoal::Contribution> contributions) {
        SavingsGoal goal;
        goal.id = Uuid::random();
        goal.name = name;
        goal.symbol = symbol;
        goal.target = Decimal::parse(target).value_or(Decimal(1));
        goal.deadline = deadline;
        goal.createdAt = created;
        goal.contributions = std::move(contributions);
        book.savingsGoals.push_back(std::move(goal));
    };
    add("Vacanza in Sardegna", "airplane", "2400", calendar.date(2026, 7, 31, 12), calendar.date(2025, 11, 2, 12),
        {contribution(calendar, 11, 28, "300", "Tredicesima", 2025), contribution(calendar, 1, 27, "250", ""),
            contribution(calendar, 2, 10, "-80", "Anticipo traghetto"),
            contribution(calendar, 2, 27, "250", "Stipendio di febbraio")});
    add("Fondo emergenze", "umbrella", "5000", std::nullopt, calendar.date(2025, 10, 1, 12),
        {contribution(calendar, 10, 5, "400", "", 2025), contribution(calendar, 1, 5, "350", "")});
    add("Casa & Auto", "car", "12000", calendar.date(2027, 12, 31, 12), calendar.date(2026, 3, 1, 12), {});
    add("Bici nuova", "bicycle", "900", calendar.date(2026, 5, 1, 12), calendar.date(2025, 9, 1, 12),
        {contribution(calendar, 9, 30, "450", "", 2025), contribution(calendar, 12, 24, "450", "Regalo", 2025)});
    add("Regali di Natale", "gift", "600", calendar.date(2026, 2, 28, 12), calendar.date(2025, 12, 1, 12),
        {contribution(calendar, 12, 15, "150", "", 2025)});
    model.setLedger(std::move(book));
}

QWidget* emptyPage(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context);
    auto* page = owning(new GoalsView(*model), model);
    page->setMinimumHeight(520);
    return page;
}

QWidget* goalsPage(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context);
    addGoals(*model);
    auto* page = owning(new GoalsView(*model), model);
    page->card(model->ledger().savingsGoals.front().id)->setShowsHistory(true);
    page->setMinimumHeight(1240);
    return page;
}

// Names of 300 and 60 characters beside a short one, at a narrow width: names elide, amounts and
// actions keep to the trailing edge.
QWidget* longNames(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context);
    addGoals(*model);
    Ledger book = model->ledger();
    std::string longest;
    while (longest.size() < 300)
        longest += "Viaggio intorno al mondo con tappe in ogni continente ";
    book.savingsGoals[0].name = longest.substr(0, 300);
    book.savingsGoals[1].name = std::string("Fondo per le emergenze di casa, dell'auto e degli animali").substr(0, 60);
    book.savingsGoals.resize(3);
    model->setLedger(std::move(book));
    auto* page = owning(new GoalsView(*model), model);
    page->card(model->ledger().savingsGoals.front().id)->setShowsHistory(true);
    page->setMinimumHeight(900);
    return page;
}

// A withdrawal larger than the saved amount, refused by the core.
QWidget* contributionForm(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context);
    addGoals(*model);
    auto* form = owning(new ContributionForm(*model, model->ledger().savingsGoals[4].id), model);
    form->setWindowFlags(Qt::Widget);
    form->kindControl()->findChild<QAbstractButton*>(QStringLiteral("withdrawal"))->click();
    form->amountField()->setText(QStringLiteral("200"));
    form->noteField()->setText(QStringLiteral("Regalo per la nonna"));
    form->submit();
    return form;
}

// A new goal with an amount and a blank name: the model's message under the fields.
QWidget* editorWithMessage(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context);
    GoalDraft draft = GoalDraft::fresh(model->now(), model->calendar());
    draft.name = "  ";
    draft.targetText = "1.500";
    auto* editor = owning(new GoalEditor(*model, draft), model);
    editor->save();
    return editor;
}

const tools::ShotArea goals(QStringLiteral("goals"),
    {
        {QStringLiteral("goals_empty"), 760, emptyPage},
        {QStringLiteral("goals"), 760, goalsPage, true, tools::pageVariants},
        {QStringLiteral("goals_long_names_narrow"), 560, longNames},
        {QStringLiteral("contribution_form"), 0, contributionForm},
        {QStringLiteral("goal_editor_message"), 0, editorWithMessage, false},
    });

} // namespace
