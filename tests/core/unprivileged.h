#pragma once
// Permission failures for real. Root ignores file modes, so a check that needs them runs in a fresh
// run of its test (a death-test child) that first becomes the unprivileged user "nobody" when the
// suite runs as root; run as an ordinary user, modes apply to that user already. The test body up to
// the check runs again in the child, as root, so the child prepares its own folders.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace orvanta::testing {

inline constexpr uid_t checkUser = 65534;
inline constexpr gid_t checkGroup = 65534;

// Gives `path` and everything under it to the user the check runs as (when the suite runs as root;
// an ordinary user owns what it made already).
inline void giveToCheckUser(const std::filesystem::path& path)
{
    if (::geteuid() != 0)
        return;
    [[maybe_unused]] const int changed = ::lchown(path.c_str(), checkUser, checkGroup);
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        return;
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            break;
        [[maybe_unused]] const int entry = ::lchown(it->path().c_str(), checkUser, checkGroup);
    }
}

// Becomes the unprivileged user when root; false when that fails.
inline bool becomeCheckUser()
{
    if (::geteuid() != 0)
        return true;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(checkGroup, checkGroup, checkGroup) != 0
        || ::setresuid(checkUser, checkUser, checkUser) != 0)
        return false;
    ::prctl(PR_SET_DUMPABLE, 1);
    return true;
}

// The child's side: becomes the unprivileged user and runs `check`, which answers what went wrong
// (empty when nothing did); ends the process with 0 only when nothing did.
inline void runAsCheckUser(const std::function<std::string()>& check)
{
    if (!becomeCheckUser()) {
        std::fputs("could not become the unprivileged user\n", stderr);
        std::fflush(stderr);
        ::_exit(2);
    }
    const std::string problems = check();
    if (!problems.empty()) {
        std::fputs(problems.c_str(), stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    ::_exit(0);
}

// Collects the failed expectations of a check run as the unprivileged user.
class CheckLog {
public:
    void expect(bool condition, const std::string& what)
    {
        if (!condition)
            problems_ += what + "\n";
    }
    template <typename A, typename B> void expectEqual(const A& actual, const B& expected, const std::string& what)
    {
        if (!(actual == expected))
            problems_ += what + ": got «" + toText(actual) + "», expected «" + toText(expected) + "»\n";
    }
    const std::string& problems() const { return problems_; }

private:
    template <typename T> static std::string toText(const T& value)
    {
        if constexpr (std::is_convertible_v<T, std::string>)
            return std::string(value);
        else
            return ::testing::PrintToString(value);
    }
    std::string problems_;
};

} // namespace orvanta::testing

// Runs the check (an expression answering the problems found, empty for none) as the unprivileged user
// in a child of this test; the test fails with the child's account of what went wrong.
#define ORVANTA_EXPECT_AS_UNPRIVILEGED_USER(check)                                                                     \
    do {                                                                                                               \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                                \
        EXPECT_EXIT(::orvanta::testing::runAsCheckUser([&] { return (check); }), ::testing::ExitedWithCode(0), "");    \
    } while (false)
