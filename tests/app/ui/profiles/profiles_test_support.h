#pragma once
// The profile screens over the real shell and profiles controller on the model suites' temporary folder,
// with a trash that moves folders aside (or fails when asked) and a list file that can be made
// unwritable (a folder in its place, which stops the write whoever runs the test).

#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/shell_toolbar.h"
#include "core/profile_store.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <filesystem>
#include <vector>

namespace orvanta::test {

class ProfilesUiTest : public ShellTest {
public:
    bool trashFails = false;
    std::vector<std::filesystem::path> trashed;

    ManagedProfile person(std::string first, std::string last, int minute = 0) const
    {
        ManagedProfile p;
        p.id = Uuid::random();
        p.kind = ManagedProfile::Kind::person;
        p.firstName = std::move(first);
        p.lastName = std::move(last);
        p.createdAt = calendar.date(2026, 1, 1, 9, minute);
        return p;
    }
    ManagedProfile household(std::string last, int minute = 0) const
    {
        ManagedProfile p = person({}, std::move(last), minute);
        p.kind = ManagedProfile::Kind::household;
        return p;
    }

    // Lists the profiles and starts the shell with the own book open.
    ui::Shell& startWith(const std::vector<ManagedProfile>& listed)
    {
        ProfileStore(root()).saveProfiles(listed);
        for (const ManagedProfile& profile : listed)
            std::filesystem::create_directories(ProfileStore(root()).folderURL(profile.id));
        profiles = ProfilesController::makeLive(trashingEnvironment());
        session = std::make_unique<ApplicationSession>(*profiles);
        session->setQuitAction([this] { ++quits; });
        shell = std::make_unique<ui::Shell>(*profiles, *session, panels);
        window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
        return *shell;
    }

    ProfilesController::Environment trashingEnvironment()
    {
        ProfilesController::Environment env = environment();
        env.moveToTrash = [this](const std::filesystem::path& folder) {
            if (trashFails)
                throw FileError(FileError::Operation::move, folder, std::make_error_code(std::errc::io_error));
            trashed.push_back(folder);
            std::filesystem::remove_all(folder);
        };
        return env;
    }

    std::filesystem::path listFile() const { return ProfileStore(root()).profilesFileURL(); }
    ProfileList listOnDisk() const { return ProfileStore(root()).loadProfiles(clock); }
    // "profili.json" cannot be written any more.
    void blockListFile() const
    {
        std::filesystem::remove(listFile());
        std::filesystem::create_directories(listFile() / "occupata");
    }

    // The whole name: the button itself cuts a long one short.
    QString switcherLabel() const { return window().toolbar()->profileSwitcher()->accessibleName(); }
};

} // namespace orvanta::test
