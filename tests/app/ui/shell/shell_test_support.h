#pragma once
// The shell over a real profiles controller on the model suites' temporary folder and fixed clock,
// with file panels the test answers and a quit that only records itself.

#include "app/model/application_session.h"
#include "app/model/profiles_controller.h"
#include "app/model/salary_notifier.h"
#include "app/ui/shell/file_panels.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/shell.h"
#include "core/profile_store.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

namespace orvanta::test {

// Panels that remember what they were asked and answer when the test says.
class FakeFilePanels : public ui::FilePanels {
public:
    struct Request {
        bool isExport;
        QString proposedName;
        Answer answer;
    };
    std::vector<Request> requests;

    void chooseStatement(QWidget*, Answer answer) override { requests.push_back({false, {}, std::move(answer)}); }
    void chooseExportFile(QWidget*, const QString& proposedName, Answer answer) override
    {
        requests.push_back({true, proposedName, std::move(answer)});
    }
    // Answers the oldest pending request.
    void answer(std::optional<std::filesystem::path> file)
    {
        ASSERT_FALSE(requests.empty());
        Request request = std::move(requests.front());
        requests.erase(requests.begin());
        request.answer(std::move(file));
    }
};

class ShellTest : public ModelTest {
public:
    FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    SalaryNotifier::SharedOverride sharedNotifier {notifier};
    FakeFilePanels panels;
    int quits = 0;

    std::unique_ptr<ProfilesController> profiles;
    std::unique_ptr<ApplicationSession> session;
    std::unique_ptr<ui::Shell> shell;

    ProfilesController::Environment environment()
    {
        ProfilesController::Environment env;
        env.dataRoot = root();
        env.defaults = &settings.store();
        env.calendar = calendar;
        env.now = [this] { return clock; };
        env.moveToTrash = [](const std::filesystem::path& folder) { std::filesystem::remove_all(folder); };
        return env;
    }

    // The controller (and with it the own book) from what is on disk now, and the shell around it.
    ui::Shell& start()
    {
        profiles = ProfilesController::makeLive(environment());
        session = std::make_unique<ApplicationSession>(*profiles);
        session->setQuitAction([this] { ++quits; });
        shell = std::make_unique<ui::Shell>(*profiles, *session, panels);
        window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
        return *shell;
    }
    // The window takes the keyboard, as a window manager gives it to a window clicked or raised.
    void giveWindowTheKeyboard()
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    // As after quitting and launching again: the same folders and settings, a new controller and shell.
    ui::Shell& restart()
    {
        shell.reset();
        session.reset();
        profiles.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return start();
    }
    // An expense of the main account in March 2026.
    Transaction marchExpense(const char* note, int euros, int dayOfMonth) const
    {
        Transaction t;
        t.id = Uuid::random();
        t.kind = TransactionKind::expense;
        t.amount = Decimal(euros);
        t.date = calendar.date(2026, 3, dayOfMonth, 12);
        t.categoryID = "spesa";
        t.note = note;
        t.accountID = "principale";
        return t;
    }
    ui::MainWindow& window() const { return shell->window(); }
    LedgerViewModel& model() const { return profiles->model(); }

    // A household whose name is near the longest the book takes (60 characters), the only managed
    // profile on disk.
    ManagedProfile saveLongNamedFamily() const
    {
        ManagedProfile family;
        family.id = Uuid::random();
        family.kind = ManagedProfile::Kind::household;
        family.lastName = "Rossi-Bianchi De Santis Marchetti Ferraris di Monte Alto S";
        family.createdAt = calendar.date(2026, 1, 1, 9);
        ProfileStore(root()).saveProfiles(ProfileList({family}));
        return family;
    }

    ~ShellTest() override
    {
        shell.reset();
        session.reset();
        profiles.reset();
        // Dialogs closed with deleteLater go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The top-level widgets of a class that are shown.
template <typename Widget> std::vector<Widget*> visibleTopLevels()
{
    std::vector<Widget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* typed = qobject_cast<Widget*>(widget); typed && typed->isVisible())
            found.push_back(typed);
    return found;
}

} // namespace orvanta::test
