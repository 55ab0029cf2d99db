#pragma once
// Whether the session bus answers, asked within a bound the way libdbus reaches it. A bus daemon that takes
// connections and never answers (hung, or stopped) holds Qt's first use of the bus for ever, and Qt makes
// that use on the main thread while the application starts (accessibility, the global menu, the tray): the
// window would never come. Plain POSIX, no Qt: the probe runs before the application object exists.

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace orvanta {

enum class SessionBusAnswer {
    answers, // a daemon answered at the first address that took the connection
    refused, // no address took the connection, or it was closed at once: libdbus fails at once too
    silent, // an address took the connection and nothing answered within the bound
    notProbed, // libdbus would use an address of a kind not probed here (tcp, autolaunch, ...)
};

// The session bus addresses libdbus would try: DBUS_SESSION_BUS_ADDRESS's value (`variable`) when set,
// else `runtimeFolder`/bus when it is a socket of this user's; none where libdbus would autolaunch a bus.
std::optional<std::string> sessionBusAddress(const char* variable, const char* runtimeFolder);

// Tries the `;`-separated addresses in order, as libdbus does, until one takes the connection, and waits
// there for the answer to an authentication, all within `bound`. Only unix sockets (path= and abstract=)
// are probed.
SessionBusAnswer probeBusAddress(const std::string& address, std::chrono::milliseconds bound);

// The probe of this process's session bus, on a thread of its own from construction to answer().
class SessionBusProbe {
public:
    // A healthy daemon answers in milliseconds; a loaded machine gets ample room all the same.
    static constexpr std::chrono::milliseconds defaultBound {2000};

    // Reads the environment here, never on the probe's thread.
    explicit SessionBusProbe(std::chrono::milliseconds bound = defaultBound);
    ~SessionBusProbe();
    SessionBusProbe(const SessionBusProbe&) = delete;
    SessionBusProbe& operator=(const SessionBusProbe&) = delete;

    // Waits for the probe's thread to end.
    SessionBusAnswer answer();
    // The addresses probed (empty when there were none).
    const std::string& address() const { return address_; }
    std::chrono::milliseconds bound() const { return bound_; }

private:
    std::string address_;
    std::chrono::milliseconds bound_;
    SessionBusAnswer answer_ = SessionBusAnswer::notProbed;
    std::thread thread_;
};

// With a silent bus, this process and its children go without a bus for this run: DBUS_SESSION_BUS_ADDRESS
// names one that fails at once, and one line on stderr says so. Waits for the probe's answer and changes
// the environment, so it must run while the probe's is the only other thread; answers whether it hid the bus.
bool hideSilentSessionBus(SessionBusProbe& probe);

} // namespace orvanta
