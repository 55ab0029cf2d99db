/*
 * Builds the page for the salary reminder and the unemployment periods and keeps it in step with
 * the model. The fixed rows are made once, then shown or hidden; the rows of past periods are made
 * again when the stored periods differ from those last shown. Controls change the model or open an
 * editor, and the page follows the model's signals: showReminder for the reminder, scheduleRefresh
 * and a queued refreshNow for the ledger. While showReminder fills the controls, syncing_ keeps
 * their signals from writing back to the model.
 */
#include "app/ui/work/work_view.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/model/salary_notifier.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_row.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/prominent_button.h"
#include "app/ui/widgets/segmented_control.h"
#include "app/ui/widgets/symbol_label.h"
#include "app/ui/widgets/window_preparation.h"
#include "app/ui/work/unemployment_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orvanta::ui {

namespace {

// Has to be compared before a key is read as a day: cut like a day key it leaves "erDay", which
// toInt() turns into 0.
const QString otherDayKey = QStringLiteral("otherDay");

// The option handler cuts the first three characters off to get the day back, so the prefix and
// that cut must change together: 27 gives "day27", and mid(3) gives "27".
QString dayKey(int day)
{
    return QStringLiteral("day%1").arg(day);
}

// Decides between a day's own option and the picker. A day listed in quickDays therefore needs an
// option under its dayKey, or showReminder would ask the control for a key it lacks.
bool isQuickDay(int day)
{
    return std::find(std::begin(WorkView::quickDays), std::end(WorkView::quickDays), day)
        != std::end(WorkView::quickDays);
}

// The button has no visible text, so `text` serves as both its accessible name and its tooltip. It
// is made without a parent; the layout it is added to gives it one.
QPushButton* iconButton(const char* symbol, const QString& text, const char* name)
{
    auto* button = new QPushButton(icons::symbolIcon(QString::fromLatin1(symbol)), QString());
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setAccessibleName(text);
    setPlainToolTip(button, text);
    return button;
}

// The buttons become children of the returned line through its layout, and the stretch after them
// keeps them together at the leading edge.
QWidget* buttonLine(std::initializer_list<QWidget*> buttons)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (QWidget* button : buttons)
        row->addWidget(button, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return line;
}

} // namespace

// Both sections must be built before the focus rules, the signals and the first fill, which all
// use their widgets. The first refreshNow is called directly, not queued, so the page has its
// content when the constructor returns.
WorkView::WorkView(LedgerViewModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , form_(new GroupedForm)
{
    setObjectName(QStringLiteral("workView"));
    setAccessibleName(appText("Lavoro"));
    form_->setObjectName(QStringLiteral("workForm"));
    // A page, not a control: Tab goes straight to the form's controls.
    form_->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form_);
    buildReminderSection();
    buildUnemploymentSection();
    // The day of the month set to a quick day hides its picker: the keyboard waits on that day's option,
    // now chosen above it. The section's buttons give way to each other as a period starts and ends.
    keysWaitBeside(*dayOfMonth_, *this);
    keysWaitBeside(*report_, *this, end_);
    keysWaitBeside(*end_, *this, report_);
    keysWaitBeside(*editOpen_, *this, report_);
    // A past period deleted: the keyboard goes to the same button of the row now in its place, else of the
    // row now last; none left, to the button that makes the next past period.
    pastList_ = new RowList(*this, [this] { return pastRows_; }, report_, QStringLiteral("workPeriods"));

    connect(&model_, &LedgerViewModel::salaryReminderChanged, this, &WorkView::showReminder);
    connect(&model_, &LedgerViewModel::ledgerRevisionChanged, this, &WorkView::scheduleRefresh);
    // Set before showReminder runs, so that call sees no switch and does not read the notification
    // state a second time.
    reminderWasOn_ = model_.salaryReminder().isEnabled;
    // The note reads the notification state when the page comes with the reminder on.
    setNotificationsDenied(reminderWasOn_ && SalaryNotifier::shared().notificationsDenied());
    showReminder();
    refreshNow();
}

void WorkView::buildReminderSection()
{
    GroupedFormSection* section = form_->addSection(appText("Promemoria dello stipendio"),
        appText("Il giorno scelto, alle 9, il desktop mostra una notifica se lo stipendio del mese non è ancora "
                "registrato. Nei Movimenti compare anche un avviso con lo stipendio già compilato. Durante la "
                "disoccupazione il promemoria tace."));
    section->setObjectName(QStringLiteral("reminderSection"));

    reminderToggle_ = new QCheckBox(appText("Ricordami di registrare lo stipendio"));
    reminderToggle_->setObjectName(QStringLiteral("reminderToggle"));
    section->addRow(reminderToggle_);
    // toggled also fires when showReminder sets the box from the model; syncing_ keeps that from
    // being saved and from asking for notification permission.
    connect(reminderToggle_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_)
            switchReminder(on);
    });

    dayOptions_ = new SegmentedControl(
        {{dayKey(5), appText("Il 5")}, {dayKey(27), appText("Il 27")}, {otherDayKey, appText("Un altro giorno")}});
    dayOptions_->setObjectName(QStringLiteral("dayOptions"));
    dayOptionsRow_ = section->addRow(appText("Giorno"), dayOptions_);
    connect(dayOptions_, &SegmentedControl::currentIndexChanged, this, [this](int) {
        if (syncing_)
            return;
        // Key "day5" gives 5 and "day27" gives 27.
        const QString key = dayOptions_->currentKey();
        // "Un altro giorno" starts on the 1st.
        chooseDay(key == otherDayKey ? 1 : key.mid(3).toInt());
    });

    dayOfMonth_ = new QComboBox;
    dayOfMonth_->setObjectName(QStringLiteral("dayOfMonthPicker"));
    // Each entry carries its day as data, which showReminder searches and the handler below reads,
    // so neither depends on a day's place in the list: day 1 sits at index 0.
    for (int day = 1; day <= lastChoosableDay; ++day)
        dayOfMonth_->addItem(QString::number(day), day);
    dayOfMonthRow_ = section->addRow(appText("Giorno del mese"), dayOfMonth_);
    // The choice itself, however it is made (a click, the keys, a reader's selection), not only a click.
    connect(dayOfMonth_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when nothing is selected, as when the stored day is not in the list;
        // there is no day to save then.
        if (!syncing_ && index >= 0)
            chooseDay(dayOfMonth_->itemData(index).toInt());
    });

    deniedNote_ = new SymbolLabel(QStringLiteral("bell.slash"),
        appText("Le notifiche di Orvanta sono disattivate: resterà solo l'avviso nell'app."),
        [] { return secondaryTextColor(); });
    deniedNote_->setObjectName(QStringLiteral("notificationsDeniedNote"));
    deniedRow_ = section->addRow(deniedNote_);
}

// Makes the rows for both states, at work and unemployed, side by side; refreshNow picks which of
// them show. The past section starts hidden and appears with its first row.
void WorkView::buildUnemploymentSection()
{
    GroupedFormSection* section = form_->addSection(appText("Disoccupazione"),
        appText("Durante la disoccupazione lo stipendio ricorrente non si crea e la previsione non lo conta. Per "
                "l'indennità (per esempio la NASpI) c'è la categoria di entrata «Indennità di disoccupazione». Nel "
                "grafico Entrate e uscite i mesi di disoccupazione sono in grigio."));
    section->setObjectName(QStringLiteral("unemploymentSection"));

    auto* working = new SecondaryLabel(appText("Stai lavorando."));
    working->setObjectName(QStringLiteral("workingLabel"));
    workingRow_ = section->addRow(working);
    report_ = new QPushButton(appText("Segnala disoccupazione"));
    report_->setObjectName(QStringLiteral("reportButton"));
    report_->setAutoDefault(false);
    reportRow_ = section->addRow(buttonLine({report_}));
    connect(report_, &QPushButton::clicked, this, [this] { openEditor(UnemploymentDraft::fresh(model_.now())); });

    openLabel_ = new SymbolLabel(QStringLiteral("person.badge.clock"), QString());
    openLabel_->setObjectName(QStringLiteral("openPeriodLabel"));
    openLabelRow_ = section->addRow(openLabel_);
    openNote_ = new SecondaryLabel;
    openNote_->setObjectName(QStringLiteral("openPeriodNote"));
    openNote_->setWordWrap(true);
    openNoteRow_ = section->addRow(openNote_);
    end_ = new ProminentButton(appText("Ho ripreso a lavorare"));
    end_->setObjectName(QStringLiteral("endButton"));
    end_->setAutoDefault(false);
    editOpen_ = new QPushButton(appText("Modifica"));
    editOpen_->setObjectName(QStringLiteral("editOpenButton"));
    editOpen_->setAutoDefault(false);
    openButtonsRow_ = section->addRow(buttonLine({end_, editOpen_}));
    // The open period is looked up at the click, not kept from the last refresh: a refresh may
    // still be queued, and the ledger may no longer hold the period the page shows. With none
    // open, the click does nothing.
    const auto openDraft = [this](bool ending) {
        if (const std::optional<UnemploymentPeriod> open = openUnemploymentPeriod(model_.ledger()))
            openEditor(UnemploymentDraft(*open, ending, model_.now()));
    };
    connect(end_, &QPushButton::clicked, this, [openDraft] { openDraft(true); });
    connect(editOpen_, &QPushButton::clicked, this, [openDraft] { openDraft(false); });

    past_ = form_->addSection(appText("Periodi passati"));
    past_->setObjectName(QStringLiteral("pastSection"));
    past_->hide();
}

// Fills the controls from the model, which alone holds the reminder's state. It can run for a new
// day as well as for a switch, so reminderWasOn_ tells the two apart and the notification state is
// read again only after a switch.
void WorkView::showReminder()
{
    const SalaryReminder& reminder = model_.salaryReminder();
    if (reminder.isEnabled != reminderWasOn_) {
        reminderWasOn_ = reminder.isEnabled;
        // Read again after each switch; off means no note.
        setNotificationsDenied(reminder.isEnabled && SalaryNotifier::shared().notificationsDenied());
    }
    // Stays on across all three setters, since each can emit a change. Without it, filling in the
    // options could run chooseDay and replace the stored day, with 1 in the case of "Un altro
    // giorno".
    syncing_ = true;
    reminderToggle_->setChecked(reminder.isEnabled);
    dayOptions_->setCurrentKey(isQuickDay(reminder.day) ? dayKey(reminder.day) : otherDayKey);
    // A stored day outside 1…28 shows no day in the picker until one is chosen.
    dayOfMonth_->setCurrentIndex(dayOfMonth_->findData(reminder.day));
    syncing_ = false;
    dayOptionsRow_->setVisible(reminder.isEnabled);
    // A quick day already shows as its own option, so the picker appears for other days alone.
    // Choosing a quick day in the picker therefore hides the picker and marks the option instead.
    dayOfMonthRow_->setVisible(reminder.isEnabled && !isQuickDay(reminder.day));
    deniedRow_->setVisible(reminder.isEnabled && notificationsDenied_);
}

// Changes a copy of the whole reminder, so the chosen day survives being switched off and on.
// Permission is asked for only when switching on, after the model has the new state.
void WorkView::switchReminder(bool on)
{
    SalaryReminder reminder = model_.salaryReminder();
    reminder.isEnabled = on;
    model_.setSalaryReminder(reminder);
    if (!on)
        return;
    // The answer may come after the page is gone; it then changes nothing.
    QPointer<WorkView> page(this);
    SalaryNotifier::shared().requestAuthorization([page](bool granted) {
        if (page)
            page->setNotificationsDenied(!granted);
    });
}

void WorkView::chooseDay(int day)
{
    SalaryReminder reminder = model_.salaryReminder();
    // The lower bound also catches a key that does not read as a number, since toInt() gives 0 for
    // it.
    reminder.day = std::max(day, 1);
    model_.setSalaryReminder(reminder);
}

// Keeps the answer even while the reminder is off, but shows the note only while it is on. An
// answer to the permission request that arrives after the user has switched off again thus brings
// no note up.
void WorkView::setNotificationsDenied(bool denied)
{
    notificationsDenied_ = denied;
    deniedRow_->setVisible(model_.salaryReminder().isEnabled && notificationsDenied_);
}

// Several ledger changes in one turn of the loop lead to a single refresh. Queuing also matters
// for deletion: a past row's button changes the ledger from its own click, and the rows must not
// be rebuilt until that click has been handled.
void WorkView::scheduleRefresh()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &WorkView::refreshNow, Qt::QueuedConnection);
}

void WorkView::refreshNow()
{
    // Cleared first, so a ledger change that comes during the refresh queues another one instead
    // of being lost.
    pending_ = false;
    // Needs a name to live until the function returns, by either path: a nameless one would end on
    // this line, and each row shown or hidden below would lay the page out anew.
    const LayoutBatch batch(*this);
    const Ledger& book = model_.ledger();
    const std::optional<UnemploymentPeriod> open = openUnemploymentPeriod(book);
    // The rows coming in are shown first: the button whose row goes ("Segnala disoccupazione", "Ho ripreso
    // a lavorare", "Modifica") leaves the keyboard on the one now in its place, not along the window's chain.
    const std::vector<GroupedFormRow*> working {workingRow_, reportRow_};
    const std::vector<GroupedFormRow*> unemployed {openLabelRow_, openButtonsRow_};
    for (GroupedFormRow* row : open ? unemployed : working)
        row->show();
    // Kept out of both lists because it depends on more than the state: it shows for an open
    // period with a note, and hides for one without a note or when no period is open.
    openNoteRow_->setVisible(open && !open->note.empty());
    for (GroupedFormRow* row : open ? working : unemployed)
        row->hide();
    // The button that receives the keyboard when no past row is left has to be one now on show,
    // and the other one's row has just been hidden.
    pastList_->setAdder(open ? end_ : report_);
    if (open) {
        openLabel_->setText(
            appText("In disoccupazione dal %@", {fmt::longDate(open->start, model_.calendar()).toStdString()}));
        openNote_->setText(QString::fromStdString(open->note));
    }

    // Skips rebuilding when the periods are as last shown, so other ledger changes leave the past
    // rows, and the keyboard in them, alone. periodsShown_ marks the first run, when an empty
    // shownPeriods_ would otherwise pass for an empty ledger already shown.
    if (periodsShown_ && shownPeriods_ == book.unemploymentPeriods)
        return;
    periodsShown_ = true;
    shownPeriods_ = book.unemploymentPeriods;
    pastList_->change([this] {
        // pastRows_ lists the rows in the section's order, and pastList_ reads it to find the row
        // in a deleted one's place. The two are therefore emptied and filled together.
        past_->clearRows();
        pastRows_.clear();
        // A period without an end is the open one, which has its own rows above, so it gets none
        // here.
        for (const UnemploymentPeriod& period : shownPeriods_)
            if (period.end) {
                pastRows_.push_back(pastRow(period));
                showWithPage(*past_->addRow(pastRows_.back()));
            }
        // Made after the rest of the window, the rows would come last in its Tab chain, past the sidebar.
        placeInTabOrder(*past_, pastRows_);
        past_->setVisible(!pastRows_.empty());
    });
}

QWidget* WorkView::pastRow(const UnemploymentPeriod& period)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("pastPeriodRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new PlainLabel(periodTitle(period, model_.calendar()));
    title->setObjectName(QStringLiteral("periodTitle"));
    texts->addWidget(title);
    if (!period.note.empty()) {
        auto* note = new SecondaryLabel(QString::fromStdString(period.note), TextStyle::caption);
        note->setObjectName(QStringLiteral("periodNote"));
        note->setWordWrap(true);
        texts->addWidget(note);
    }
    // The texts take all the spare width, which keeps the two buttons at the trailing edge
    // whatever the length of the title or note.
    line->addLayout(texts, 1);
    QPushButton* edit = iconButton("pencil", appText("Modifica"), "editPeriodButton");
    QPushButton* remove = iconButton("trash", appText("Elimina"), "deletePeriodButton");
    // Icons only: their names say which period they act on.
    edit->setAccessibleName(appText("Modifica «%@»", {textArg(title->text())}));
    remove->setAccessibleName(appText("Elimina «%@»", {textArg(title->text())}));
    line->addWidget(edit, 0, Qt::AlignVCenter);
    line->addWidget(remove, 0, Qt::AlignVCenter);
    // The handler holds its own copy of the period, so it does not depend on shownPeriods_, which
    // is replaced at a refresh. An edited period changes the list, and its row is then made anew
    // with the new values.
    connect(edit, &QPushButton::clicked, this,
        [this, period] { openEditor(UnemploymentDraft(period, false, model_.now())); });
    const Uuid id = period.id;
    connect(remove, &QPushButton::clicked, this, [this, id] { model_.deleteUnemploymentPeriod(id); });
    return row;
}

// Both the first and the last day count, hence the 1 added: from 3 to 5 March is two days apart
// and reads as 3 days, and a period that starts and ends on one day reads as 1. Without an end,
// the end text is empty and the count is 1.
QString WorkView::periodTitle(const UnemploymentPeriod& period, const Calendar& calendar)
{
    const QString start = fmt::abbreviatedDate(period.start, calendar);
    const QString end = period.end ? fmt::abbreviatedDate(*period.end, calendar) : QString();
    const long long days = calendar.daysBetween(period.start, period.end.value_or(period.start)) + 1LL;
    const QString count = appTextN("%lld giorno", "%lld giorni", days);
    return appText("Dal %@ al %@ · %@", {start.toStdString(), end.toStdString(), count.toStdString()});
}

// One editor at a time: a request made while editor_ is set is dropped. The sheet deletes itself
// on closing, so editor_ has to be null again after that for the next one to open.
void WorkView::openEditor(const UnemploymentDraft& draft)
{
    if (editor_)
        return;
    editor_ = new UnemploymentEditor(model_, draft, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    editor_->open();
}

UnemploymentEditor* WorkView::editor() const
{
    return editor_;
}

// isVisibleTo asks whether the row would show if this page did, so this and the checks below also
// answer correctly while the page itself is hidden.
bool WorkView::showsDayOptions() const
{
    return dayOptionsRow_->isVisibleTo(this);
}

bool WorkView::showsDayOfMonth() const
{
    return dayOfMonthRow_->isVisibleTo(this);
}

bool WorkView::showsDeniedNote() const
{
    return deniedRow_->isVisibleTo(this);
}

bool WorkView::showsWorking() const
{
    return workingRow_->isVisibleTo(this) && reportRow_->isVisibleTo(this);
}

bool WorkView::showsOpenPeriod() const
{
    return openLabelRow_->isVisibleTo(this) && openButtonsRow_->isVisibleTo(this);
}

// The base class handles the event first. update() only schedules a repaint, so two palette events
// in a row need not paint twice.
void WorkView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
