#pragma once
// A name server that never answers, for a check run in a child of its test (a death-test child, which
// runs the test again on its own): the child enters a mount and network namespace of its own, where the
// only network is the loopback and the resolver's configuration names a loopback socket that takes every
// query and answers none. Nothing leaves the machine. Making the namespaces needs root.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvanta::test {

class SilentNameServer {
public:
    // Enters the namespaces and starts the socket; what went wrong, empty when nothing did.
    std::string enter()
    {
        if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
            return failed("unshare");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failed("making the mounts private");
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq loopback {};
        std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
        const bool up = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &loopback) == 0
            && (loopback.ifr_flags |= IFF_UP, ::ioctl(control, SIOCSIFFLAGS, &loopback) == 0);
        if (control >= 0)
            ::close(control);
        if (!up)
            return failed("bringing the loopback up");
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(53);
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return failed("listening on the loopback's port 53");
        // Each try waits the longest the resolver allows: a lookup would go on for minutes.
        char configuration[] = "/tmp/orvanta-resolv-XXXXXX";
        const int file = ::mkstemp(configuration);
        const std::string text = "nameserver 127.0.0.1\noptions timeout:30 attempts:5\n";
        const bool written = file >= 0 && ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (file >= 0)
            ::close(file);
        const bool mounted = written && ::mount(configuration, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
        ::unlink(configuration);
        return mounted ? std::string() : failed("putting the resolver's configuration in place");
    }

    // Whether a query came within `timeoutMs`.
    bool asked(int timeoutMs) const
    {
        pollfd wanted {socket_, POLLIN, 0};
        return ::poll(&wanted, 1, timeoutMs) == 1;
    }

private:
    static std::string failed(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

    int socket_ = -1;
};

// The child's side: enters the world and runs `check`, which answers what went wrong (empty when nothing
// did); ends the process at once, with 0 only when nothing did (whatever still runs is not waited for).
inline void runWithSilentNameServer(const std::function<std::string(const SilentNameServer&)>& check)
{
    SilentNameServer names;
    std::string problems = names.enter();
    if (problems.empty())
        problems = check(names);
    if (!problems.empty()) {
        std::fputs(problems.c_str(), stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    ::_exit(0);
}

} // namespace orvanta::test

// Runs the check (a callable taking the SilentNameServer and answering the problems found) in a child of
// this test; the test fails with the child's account of what went wrong.
#define ORVANTA_EXPECT_WITH_SILENT_NAME_SERVER(check)                                                                  \
    do {                                                                                                               \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                                                                \
        EXPECT_EXIT(::orvanta::test::runWithSilentNameServer(check), ::testing::ExitedWithCode(0), "");                \
    } while (false)
