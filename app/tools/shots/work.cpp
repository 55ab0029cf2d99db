// Shots of the work page: the reminder off in a book without periods; the reminder on another day with
// the note that notifications cannot be shown, an open period and past ones; the unemployment editor
// with a refusal under its fields. Each shot works on a model of its own (and settings of its own), so
// the reminder set here reaches no other area.

#include "app/model/ledger_view_model.h"
#include "app/model/salary_notifier.h"
#include "app/model/settings_store.h"
#include "app/tools/long_name_book.h"
#include "app/tools/shot_registry.h"
#include "app/ui/work/unemployment_editor.h"
#include "app/ui/work/work_view.h"

#include <QSettings>
#include <QTemporaryDir>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::tools::ShotContext;

namespace {

// A model without stores over a copy of the sample book, on settings that no other shot reads.
LedgerViewModel* ownModel(ShotContext& context, std::vector<UnemploymentPeriod> periods)
{
    static QTemporaryDir folder;
    static QSettings settings(folder.filePath(QStringLiteral("work.ini")), QSettings::IniFormat);
    static SettingsStore store(settings);
    const Instant now = context.model.now();
    auto* model = new LedgerViewModel(
        std::nullopt, std::nullopt, std::nullopt, store, context.model.calendar(), [now] { return now; });
    Ledger book = context.model.ledger();
    book.unemploymentPeriods = std::move(periods);
    model->setLedger(std::move(book));
    return model;
}

template <typename Widget> Widget* owning(Widget* widget, LedgerViewModel* model)
{
    model->setParent(widget);
    return widget;
}

Instant day(const LedgerViewModel& model, int year, int month, int dayOfMonth)
{
    return model.calendar().date(year, month, dayOfMonth, 12);
}

QWidget* reminderOff(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context, {});
    model->setSalaryReminder(SalaryReminder(false, 27, 9));
    auto* page = owning(new WorkView(*model), model);
    page->setMinimumHeight(560);
    return page;
}

// Nothing on the offscreen platform can show a notification: the note shows.
class NoNotifications : public NotificationSink {
public:
    bool isAvailable() const override { return false; }
    void show(const Notification&) override { }
};

QWidget* reminderOnWithPeriods(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context, {});
    std::vector<UnemploymentPeriod> periods {
        {Uuid::random(), day(*model, 2026, 3, 2), std::nullopt, "Fine contratto a termine, NASpI chiesta il 5 marzo"},
        {Uuid::random(), day(*model, 2025, 9, 1), day(*model, 2025, 9, 30), "Tra un lavoro e l'altro <pausa>"},
        {Uuid::random(), day(*model, 2025, 6, 28), day(*model, 2025, 7, 2), ""},
    };
    Ledger book = model->ledger();
    if (context.longNames)
        for (UnemploymentPeriod& period : periods)
            period.note = tools::longText(period.note.empty() ? "Periodo senza lavoro" : period.note, 110);
    book.unemploymentPeriods = periods;
    model->setLedger(std::move(book));
    static NoNotifications none;
    static SalaryNotifier notifier(none);
    SalaryNotifier::SharedOverride quiet(notifier);
    model->setSalaryReminder(SalaryReminder(true, 12, 9));
    return owning(new WorkView(*model), model);
}

// Long notes at a narrow width: they wrap, and the rows' buttons keep to the trailing edge.
QWidget* longNotesNarrow(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context, {});
    const std::string note = "Contratto a termine non rinnovato dopo la fusione delle due sedi; NASpI chiesta il 5 "
                             "marzo, in attesa della risposta dell'INPS e del colloquio con l'agenzia del lavoro";
    Ledger book = model->ledger();
    book.unemploymentPeriods = {{Uuid::random(), day(*model, 2026, 3, 2), std::nullopt, note},
        {Uuid::random(), day(*model, 2025, 9, 1), day(*model, 2025, 9, 30), note}};
    model->setLedger(std::move(book));
    model->setSalaryReminder(SalaryReminder(true, 12, 9));
    return owning(new WorkView(*model), model);
}

// A period that runs into the open one: the core's refusal under the fields.
QWidget* editorWithMessage(ShotContext& context)
{
    LedgerViewModel* model = ownModel(context, {});
    const UnemploymentPeriod open {Uuid::random(), day(*model, 2026, 3, 2), std::nullopt, ""};
    Ledger book = model->ledger();
    book.unemploymentPeriods = {open};
    model->setLedger(std::move(book));
    UnemploymentDraft draft = UnemploymentDraft::fresh(model->now());
    draft.start = day(*model, 2026, 2, 20);
    draft.hasEnd = true;
    draft.end = day(*model, 2026, 3, 4);
    draft.note = "Sostituzione maternità";
    auto* editor = owning(new UnemploymentEditor(*model, draft), model);
    editor->save();
    return editor;
}

const tools::ShotArea work(QStringLiteral("work"),
    {
        {QStringLiteral("work_reminder_off"), 760, reminderOff},
        {QStringLiteral("work_reminder_on_periods"), 760, reminderOnWithPeriods, true, tools::pageVariants},
        {QStringLiteral("work_long_notes_narrow"), 560, longNotesNarrow},
        {QStringLiteral("unemployment_editor_message"), 0, editorWithMessage, false},
    });

} // namespace
