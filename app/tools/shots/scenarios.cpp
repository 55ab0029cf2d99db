// Shots of the what-if page: without changes, with one change of each kind and the goals they bring
// forward (wide and narrow), the amount field holding a text that reads as no amount, and a book without
// a complete month.

#include "app/model/ledger_view_model.h"
#include "app/tools/fitted_page_host.h"
#include "app/tools/shot_registry.h"
#include "app/ui/scenarios/adjustment_row.h"
#include "app/ui/scenarios/scenarios_view.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

// Builds a goal whose dates follow the model's clock: created four months before now, with its one
// contribution a month later.
SavingsGoal shotGoal(const LedgerViewModel& model, const char* name, const char* symbol, int target, int saved)
{
    SavingsGoal goal;
    goal.id = Uuid::random();
    goal.name = name;
    goal.symbol = symbol;
    goal.target = Decimal(target);
    const Calendar& calendar = model.calendar();
    goal.createdAt = calendar.addingMonths(model.now(), -4);
    // With nothing saved the goal has no contributions at all, rather than one of zero.
    if (saved > 0)
        goal.contributions.push_back({Uuid::random(), calendar.addingMonths(model.now(), -3), Decimal(saved), ""});
    return goal;
}

// The tool's one model is shared by every shot: what a shot changes in it (goals, the list of changes) is
// put back when the shot is gone.
class PageHost : public tools::FittedPageHost {
public:
    // The ledger and the list of changes are copied in the initialiser list, before the body
    // alters the model; these copies are what the destructor puts back. The setup runs last, when
    // the page exists and the model holds its goals and changes.
    PageHost(LedgerViewModel& model, int width, bool withGoals, std::vector<ScenarioAdjustment::Change> changes,
        const std::function<void(ui::ScenariosView&)>& setup = {})
        : FittedPageHost(width)
        , model_(model)
        , ledger_(model.ledger())
        , adjustments_(model.scenarioAdjustments())
    {
        if (withGoals) {
            // The goals are appended to a copy of the current book, so goals it already has stay
            // on the page.
            Ledger book = model.ledger();
            book.savingsGoals.push_back(shotGoal(model, "Vacanza in Sardegna", "airplane", 3000, 800));
            book.savingsGoals.push_back(shotGoal(model, "Bicicletta nuova", "bicycle", 900, 0));
            book.savingsGoals.push_back(shotGoal(model, "Fondo per le emergenze", "umbrella", 5000, 1500));
            model.setLedger(std::move(book));
        }
        std::vector<ScenarioAdjustment> list;
        for (ScenarioAdjustment::Change& change : changes)
            list.push_back({Uuid::random(), std::move(change)});
        // Set even when the list is empty, so a shot without changes does not inherit those the
        // model held before.
        model.setScenarioAdjustments(std::move(list));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        page_ = new ui::ScenariosView(model);
        layout->addWidget(page_);
        if (setup)
            setup(*page_);
    }
    ~PageHost() override
    {
        // The page is a child widget and is deleted only after this body, so it is still alive
        // while the model is put back. The model itself must outlive the host.
        model_.setScenarioAdjustments(adjustments_);
        // Without added goals the ledger is normally unchanged, and the comparison spares the
        // model a needless replacement.
        if (!(model_.ledger() == ledger_))
            model_.setLedger(ledger_);
    }
    PageHost(const PageHost&) = delete;
    PageHost& operator=(const PageHost&) = delete;

protected:
    QWidget* page() const override { return page_; }
    // Delivers the events still queued before refreshing, so the page is brought up to date after
    // their effects and not before.
    void refreshPage() override
    {
        QCoreApplication::sendPostedEvents();
        page_->refreshNow();
    }

private:
    LedgerViewModel& model_;
    // A full copy, not a reference, since the model's own ledger is replaced while the page is
    // shown.
    Ledger ledger_;
    std::vector<ScenarioAdjustment> adjustments_;
    // Assigned in the constructor's body, so page() has nothing valid to return while the base
    // class is being built. Qt's parent ownership deletes it.
    ui::ScenariosView* page_;
};

// The wide and narrow goal shots both use this list, so they differ in layout and not in figures.
std::vector<ScenarioAdjustment::Change> oneOfEach()
{
    return {ScenarioAdjustment::Category {"spesa", -0.2}, ScenarioAdjustment::Income {0.1},
        ScenarioAdjustment::MonthlyExpense {Decimal(50)}};
}

// The lambda captures by value, because it runs long after this call has returned. Each run hands
// the host fresh copies of the changes, so moving from them there leaves the captured list intact
// for the next run.
tools::Shot page(const char* name, int width, bool withGoals, std::vector<ScenarioAdjustment::Change> changes,
    std::function<void(ui::ScenariosView&)> setup = {}, unsigned variants = 0)
{
    return {QLatin1String(name), width,
        [=](ShotContext& c) { return new PageHost(c.model, width, withGoals, changes, setup); }, true, variants};
}

// A model of its own over an empty book: no month to start from.
class EmptyBookHost : public QWidget {
public:
    explicit EmptyBookHost(ShotContext& c)
        : model_(std::make_unique<LedgerViewModel>(std::nullopt, std::nullopt, std::nullopt, c.settings,
            c.model.calendar(), [now = c.model.now()] { return now; }))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = new ui::ScenariosView(*model_);
        page->setMinimumHeight(260);
        layout->addWidget(page);
        // Set after the page is built, so the change reaches it through the model. The page
        // therefore has a change to apply but no month to apply it to.
        model_->setScenarioAdjustments({{Uuid::random(), ScenarioAdjustment::Income {-0.05}}});
    }

private:
    std::unique_ptr<LedgerViewModel> model_;
};

// The refresh comes first so that the rows for the model's changes exist. Rows without an amount
// field are skipped; in the others the trailing letter keeps "12,3x" from reading as an amount.
void typeLetters(ui::ScenariosView& view)
{
    view.refreshNow();
    for (ui::AdjustmentRow* row : view.rows())
        if (QLineEdit* field = row->amountField())
            field->setText(QStringLiteral("12,3x"));
}

// In "page_empty" it is the list of changes that is empty; the goals are still added.
// "page_no_goals" adds no goals to the book and is the one shot that types into the rows.
const tools::ShotArea scenarios(QStringLiteral("scenarios"),
    {
        page("page_empty", 900, true, {}),
        page("page_goals", 900, true, oneOfEach(), {}, tools::pageVariants),
        page("page_goals_narrow", 600, true, oneOfEach()),
        page("page_no_goals", 900, false,
            {ScenarioAdjustment::Category {"ristoranti", 0.35}, ScenarioAdjustment::Income {-1.0},
                ScenarioAdjustment::MonthlyExpense {Decimal(-120)}},
            typeLetters),
        {QStringLiteral("no_data"), 800, [](ShotContext& c) { return new EmptyBookHost(c); }},
    });

} // namespace
