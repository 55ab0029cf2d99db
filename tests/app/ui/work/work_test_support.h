#pragma once
// The work page's suites: a model over a temporary folder and a fixed clock (15 March 2026, 10:30,
// Rome), a notifier over a recording sink standing for the desktop's, and the page shown offscreen in
// a window that can take focus.

#include "app/model/model_settings.h"
#include "app/model/salary_notifier.h"
#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/work/unemployment_editor.h"
#include "app/ui/work/work_view.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QSettings>
#include <QTest>

namespace orvanta::test {

class WorkTest : public ModelTest {
public:
    FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    SalaryNotifier::SharedOverride sharedNotifier {notifier};

    Instant march(int day) const { return calendar.date(2026, 3, day, 12); }
    Instant on(int month, int day) const { return calendar.date(2026, month, day, 12); }

    static UnemploymentPeriod period(Instant start, std::optional<Instant> end, const char* note = "")
    {
        return {Uuid::random(), start, end, note};
    }

    void storeReminder(bool on, int day, int hour = 9)
    {
        SalaryReminder reminder;
        reminder.isEnabled = on;
        reminder.day = day;
        reminder.hour = hour;
        modelsettings::setSalaryReminder(settings.store(), reminder);
    }

    // The reminder a new launch would read (the model keeps its own store open meanwhile).
    std::optional<SalaryReminder> reminderOnDisk()
    {
        settings.settings().sync();
        QSettings file(settings.filePath(), QSettings::IniFormat);
        SettingsStore store(file);
        return modelsettings::salaryReminder(store);
    }

    ui::WorkView* show(LedgerViewModel& model, QWidget& window)
    {
        auto* page = new ui::WorkView(model, &window);
        window.resize(900, 760);
        page->resize(window.size());
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
        return page;
    }

    // A click on a check box's indicator, where a user clicks it.
    static void clickBox(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // Runs what the event loop has queued (refreshes, answers, deferred deletions).
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The visible rows of past periods, their titles in order.
    static QStringList pastTitles(ui::WorkView& page)
    {
        QStringList titles;
        if (page.pastSection() == nullptr || !page.pastSection()->isVisibleTo(&page))
            return titles;
        for (QWidget* row : page.findChildren<QWidget*>(QStringLiteral("pastPeriodRow")))
            if (row->isVisibleTo(&page))
                titles << row->findChild<QLabel*>(QStringLiteral("periodTitle"))->text();
        return titles;
    }
};

} // namespace orvanta::test
