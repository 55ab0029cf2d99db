#include "app/model/model_settings.h"
#include "app/model/salary_notifier.h"
#include "core/account.h"
#include "core/unemployment_period.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing_support;
namespace keys = orvanta::modelsettings;

namespace {

class ModelRemindersTest : public test::ModelTest {
public:
    test::FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    SalaryNotifier::SharedOverride sharedNotifier {notifier};

    std::unique_ptr<LedgerViewModel> makeProfileModel()
    {
        ManagedProfile profile;
        profile.id = Uuid::random();
        profile.firstName = "Anna";
        profile.lastName = "Rossi";
        return LedgerViewModel::makeDefault(profile, root(), settings.store(), calendar, [this] { return clock; });
    }

    // Accounts whose balance is under their threshold: one low-balance alert each.
    void writeBookWithLowBalances(int accounts)
    {
        LedgerData book;
        for (int i = 0; i < accounts; ++i) {
            Account account;
            account.id = "conto-" + std::to_string(i);
            account.name = "Conto " + std::to_string(i);
            account.symbol = "banknote";
            account.lowBalanceThreshold = dec("100");
            book.accounts.push_back(account);
        }
        writeBook(book);
    }

    std::vector<Notification> alertNotifications() const
    {
        std::vector<Notification> found;
        for (const Notification& n : sink.shown)
            if (n.identifier.startsWith(QLatin1String(SalaryNotifier::alertIDPrefix)))
                found.push_back(n);
        return found;
    }
};

TEST_F(ModelRemindersTest, AFirstStartKeepsTheReminderOffAndWritesNothing)
{
    auto model = makeModel();
    EXPECT_EQ(model->salaryReminder(), SalaryReminder());
    EXPECT_FALSE(settings.store().contains(keys::salaryReminderKey));
    EXPECT_FALSE(settings.store().contains(keys::alertSettingsKey));
    EXPECT_FALSE(notifier.pendingSalaryReminder());
}

TEST_F(ModelRemindersTest, TheStoredReminderIsScheduledAndFollowsEveryChange)
{
    keys::setSalaryReminder(settings.store(), SalaryReminder(true, 27, 9));
    auto model = makeModel();
    EXPECT_EQ(model->salaryReminder(), SalaryReminder(true, 27, 9));
    EXPECT_EQ(notifier.pendingSalaryReminder(), calendar.date(2026, 3, 27, 9));

    QSignalSpy changes(model.get(), &LedgerViewModel::salaryReminderChanged);
    model->setSalaryReminder(SalaryReminder(true, 20, 8));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(keys::salaryReminder(settings.store()), SalaryReminder(true, 20, 8));
    EXPECT_EQ(notifier.pendingSalaryReminder(), calendar.date(2026, 3, 20, 8));

    // A salary recorded this month moves the reminder on at the save.
    model->applyChange([&](Ledger& book) {
        book.addTransaction(income("1500.00", calendar.date(2026, 3, 14, 12), std::string(salaryCategoryID)));
    });
    EXPECT_EQ(notifier.pendingSalaryReminder(), calendar.date(2026, 4, 20, 8));

    // Switched off: nothing is pending.
    model->setSalaryReminder(SalaryReminder(false, 20, 8));
    EXPECT_FALSE(notifier.pendingSalaryReminder());
}

TEST_F(ModelRemindersTest, OnlyTheOwnBookWithAStoreTouchesTheReminder)
{
    keys::setSalaryReminder(settings.store(), SalaryReminder(true, 27, 9));
    const Instant pending = calendar.date(2026, 5, 1, 9);
    notifier.scheduleSalaryNotification(pending);

    auto profileModel = makeProfileModel();
    profileModel->setSalaryReminder(SalaryReminder(true, 16, 9));
    clock = calendar.date(2026, 3, 16, 12);
    EXPECT_FALSE(profileModel->isSalaryDue());
    EXPECT_EQ(notifier.pendingSalaryReminder(), pending);

    auto withoutStore = LedgerViewModel::makeDefault(
        std::nullopt, std::nullopt, settings.store(), calendar, [this] { return clock; });
    withoutStore->setSalaryReminder(SalaryReminder(true, 16, 9));
    EXPECT_EQ(notifier.pendingSalaryReminder(), pending);
}

TEST_F(ModelRemindersTest, TheSalaryBannerShowsOnlyWhenEveryConditionHolds)
{
    struct Case {
        const char* name;
        SalaryReminder reminder;
        Instant now;
        std::function<void(LedgerViewModel&)> prepare;
        bool due;
    };
    const auto none = [](LedgerViewModel&) {};
    // Stored values are taken as they are, beyond the 28 days the form offers.
    const auto onDay = [](int day) {
        SalaryReminder reminder;
        reminder.isEnabled = true;
        reminder.day = day;
        return reminder;
    };
    const std::vector<Case> cases {
        {"day reached", SalaryReminder(true, 15, 9), calendar.date(2026, 3, 15, 0, 1), none, true},
        {"day not reached", SalaryReminder(true, 16, 9), calendar.date(2026, 3, 15, 23), none, false},
        {"reminder off", SalaryReminder(false, 1, 9), calendar.date(2026, 3, 15), none, false},
        {"day 31 in a 30-day month", onDay(31), calendar.date(2026, 4, 30, 23), none, false},
        {"salary recorded this month", SalaryReminder(true, 10, 9), calendar.date(2026, 3, 15),
            [&](LedgerViewModel& m) {
                m.applyChange([&](Ledger& b) {
                    b.addTransaction(income("1.00", calendar.date(2026, 3, 1, 12), std::string(salaryCategoryID)));
                });
            },
            false},
        {"out of work", SalaryReminder(true, 10, 9), calendar.date(2026, 3, 15),
            [&](LedgerViewModel& m) {
                UnemploymentPeriod period;
                period.id = Uuid::random();
                period.start = calendar.date(2026, 3, 1, 12);
                ASSERT_EQ(m.saveUnemploymentPeriod(period), std::nullopt);
            },
            false},
        {"put off yesterday", SalaryReminder(true, 10, 9), calendar.date(2026, 3, 15),
            [&](LedgerViewModel& m) { m.setSalaryPostponedDay(calendar.date(2026, 3, 14)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = c.now;
        auto model = makeModel();
        model->setSalaryReminder(c.reminder);
        c.prepare(*model);
        EXPECT_EQ(model->isSalaryDue(), c.due);
        model.reset();
        std::filesystem::remove(ledgerFile());
    }
}

TEST_F(ModelRemindersTest, PuttingTheBannerOffHidesItUntilMidnight)
{
    clock = calendar.date(2026, 3, 27, 23, 59);
    auto model = makeModel();
    model->setSalaryReminder(SalaryReminder(true, 27, 9));
    ASSERT_TRUE(model->isSalaryDue());
    model->postponeSalaryReminder();
    EXPECT_FALSE(model->isSalaryDue());
    EXPECT_EQ(keys::salaryReminderDismissedDay(settings.store()), calendar.date(2026, 3, 27));

    clock = calendar.date(2026, 3, 28, 0, 0);
    EXPECT_TRUE(model->isSalaryDue());
    // A new launch restores the day.
    auto again = makeModel();
    EXPECT_EQ(again->salaryPostponedDay(), calendar.date(2026, 3, 27));
}

TEST_F(ModelRemindersTest, RecordingTheSalaryOpensTheEditorFilledFromTheLastOne)
{
    auto model = makeModel();
    model->recordSalary();
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->kind, TransactionKind::income);
    EXPECT_EQ(model->draft()->categoryID, salaryCategoryID);
    EXPECT_EQ(model->draft()->accountID, Account::mainID);
    EXPECT_EQ(model->draft()->note, "Stipendio");
    EXPECT_TRUE(model->draft()->amountText.empty());
    model->setDraft(std::nullopt);

    model->applyChange([&](Ledger& book) {
        Account card;
        card.id = "banca";
        card.name = "Banca";
        card.symbol = "building.columns";
        book.accounts.push_back(card);
        Transaction salary = income("1850.5", calendar.date(2026, 2, 27, 12), std::string(salaryCategoryID), "banca");
        salary.note = "Stipendio febbraio";
        book.addTransaction(salary);
    });
    model->recordSalary();
    ASSERT_TRUE(model->draft());
    EXPECT_EQ(model->draft()->amountText, "1850.50");
    EXPECT_EQ(model->draft()->note, "Stipendio febbraio");
    EXPECT_EQ(model->draft()->accountID, "banca");
    EXPECT_EQ(model->draft()->date, clock);
    // Nothing is saved until the editor is.
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().transactions.size(), 1U);
}

TEST_F(ModelRemindersTest, UnemploymentPeriodsAnswerTheCoreTexts)
{
    auto model = makeModel();
    UnemploymentPeriod open;
    open.id = Uuid::random();
    open.start = calendar.date(2026, 1, 10, 12);
    EXPECT_EQ(model->saveUnemploymentPeriod(open), std::nullopt);
    UnemploymentPeriod second = open;
    second.id = Uuid::random();
    second.start = calendar.date(2026, 3, 1, 12);
    const std::int64_t revision = model->ledgerRevision();
    EXPECT_EQ(model->saveUnemploymentPeriod(second), QStringLiteral("C'è già un periodo di disoccupazione in corso."));
    EXPECT_EQ(model->ledgerRevision(), revision);
    model->deleteUnemploymentPeriod(open.id);
    EXPECT_TRUE(model->ledger().unemploymentPeriods.empty());
}

TEST_F(ModelRemindersTest, AlertSettingsAndTheirSwitchAreRestoredAndABadValueFallsBack)
{
    settings.store().setValue(keys::alertSettingsKey, QStringLiteral("{\"enabled\":[\"lowBalance\",\"nonEsiste\"]}"));
    settings.store().setValue(keys::alertNotificationsKey, true);
    auto model = makeModel();
    EXPECT_EQ(model->alertSettings(), AlertSettings());
    EXPECT_TRUE(model->alertNotifications());

    model->setAlertSettings(AlertSettings({SmartAlert::Kind::lowBalance}));
    model->setAlertNotifications(false);
    auto again = makeModel();
    EXPECT_EQ(again->alertSettings(), AlertSettings({SmartAlert::Kind::lowBalance}));
    EXPECT_FALSE(again->alertNotifications());
}

TEST_F(ModelRemindersTest, NewAlertsAreNotifiedOnceInOneNotification)
{
    writeBookWithLowBalances(3);
    {
        // Notifications off: nothing is posted and nothing remembered.
        auto model = makeModel();
        model->save();
        EXPECT_TRUE(alertNotifications().empty());
        EXPECT_FALSE(settings.store().contains(keys::notifiedAlertsKey));

        // Switched on: the next save posts every current alert.
        model->setAlertNotifications(true);
        EXPECT_TRUE(alertNotifications().empty());
        model->save();
        ASSERT_EQ(alertNotifications().size(), 1U);
        EXPECT_EQ(alertNotifications()[0].title, QStringLiteral("Orvanta: 3 nuovi avvisi"));
        EXPECT_EQ(alertNotifications()[0].body,
            QStringLiteral("Saldo basso: Conto 0 · Saldo basso: Conto 1 · Saldo basso: Conto 2"));
        EXPECT_EQ(keys::notifiedAlerts(settings.store()).size(), 3U);
        model->save();
        EXPECT_EQ(alertNotifications().size(), 1U);
    }
    // A new start knows them too.
    auto again = makeModel();
    EXPECT_EQ(alertNotifications().size(), 1U);

    // A managed profile's book never notifies.
    settings.store().remove(keys::notifiedAlertsKey);
    auto profileModel = makeProfileModel();
    profileModel->applyChange([](Ledger& book) {
        Account account;
        account.id = "poco";
        account.name = "Poco";
        account.symbol = "banknote";
        account.lowBalanceThreshold = Decimal(1);
        book.accounts.push_back(account);
    });
    EXPECT_EQ(alertNotifications().size(), 1U);
}

TEST_F(ModelRemindersTest, AtMostFiveHundredNotifiedIdsAreKept)
{
    writeBookWithLowBalances(1);
    std::vector<std::string> known;
    for (int i = 0; i < 500; ++i)
        known.push_back("vecchio-" + std::to_string(i));
    keys::setNotifiedAlerts(settings.store(), known);
    keys::setAlertNotifications(settings.store(), true);

    auto model = makeModel();
    ASSERT_EQ(alertNotifications().size(), 1U);
    EXPECT_EQ(alertNotifications()[0].title, QStringLiteral("Saldo basso: Conto 0"));
    const std::vector<std::string> stored = keys::notifiedAlerts(settings.store());
    EXPECT_EQ(stored.size(), modelsettings::notifiedAlertsLimit);
    EXPECT_EQ(stored.back().rfind("saldo-basso-conto-0-", 0), 0U);
}

} // namespace
