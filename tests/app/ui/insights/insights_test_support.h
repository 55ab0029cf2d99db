#pragma once
// The subscriptions and alerts suites: a model over a temporary folder and a fixed clock (15 March 2026,
// 10:30, Rome), a notifier over a recording sink, and the pages shown offscreen.

#include "app/model/salary_notifier.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTest>

namespace orvanta::test {

class InsightsTest : public ModelTest {
public:
    FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    SalaryNotifier::SharedOverride sharedNotifier {notifier};

    Instant on(int month, int day) const { return calendar.date(2026, month, day, 12); }

    // A charge with a note, as bank statements bring them.
    Transaction charge(const char* amount, Instant date, const char* note, const char* category = "abbonamenti") const
    {
        Transaction t = testing_support::expense(amount, date, category);
        t.note = note;
        return t;
    }

    template <typename Page> Page* show(LedgerViewModel& model, QWidget& window)
    {
        auto* page = new Page(model, &window);
        window.resize(1000, 760);
        page->resize(window.size());
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
        return page;
    }

    // What a new launch would read of the settings (the model keeps its own store open meanwhile).
    template <typename Read> auto fromDisk(Read read)
    {
        settings.settings().sync();
        QSettings file(settings.filePath(), QSettings::IniFormat);
        SettingsStore store(file);
        return read(store);
    }

    // A click on a check box's indicator, where a user clicks it.
    static void clickBox(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

} // namespace orvanta::test
