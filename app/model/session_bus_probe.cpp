#include "app/model/session_bus_probe.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace orvanta {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char hexDigits[] = "0123456789abcdef";

// A byte as two lower-case hexadecimal digits, the way libdbus writes them.
void appendHex(std::string& text, char c)
{
    const auto byte = static_cast<unsigned char>(c);
    text += hexDigits[byte >> 4];
    text += hexDigits[byte & 0xF];
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes libdbus leaves as they are in an address's value; any other is written %XX.
bool plainInAddress(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'
        || c == '/' || c == '.' || c == '\\' || c == '*';
}

std::string escapeValue(std::string_view value)
{
    std::string escaped;
    for (const char c : value) {
        if (plainInAddress(c)) {
            escaped += c;
        } else {
            escaped += '%';
            appendHex(escaped, c);
        }
    }
    return escaped;
}

std::optional<std::string> unescapeValue(std::string_view value)
{
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            plain += value[i];
            continue;
        }
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = hexValue(value[i + 1]);
        const int low = hexValue(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return plain;
}

// One entry of an address list as far as the probe is concerned.
struct Entry {
    enum class Kind {
        socket, // a unix socket to probe
        broken, // an entry libdbus cannot connect to, whatever listens
        other, // a kind not probed here
    };
    Kind kind = Kind::other;
    sockaddr_un address {};
    socklen_t length = 0;
};

Entry parseEntry(std::string_view text)
{
    Entry entry;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        entry.kind = Entry::Kind::broken;
        return entry;
    }
    if (text.substr(0, colon) != "unix")
        return entry;
    std::optional<std::string> path;
    std::optional<std::string> abstract;
    std::string_view keys = text.substr(colon + 1);
    while (!keys.empty()) {
        const std::size_t comma = keys.find(',');
        const std::string_view pair = keys.substr(0, comma);
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            entry.kind = Entry::Kind::broken;
            return entry;
        }
        const std::string_view key = pair.substr(0, equals);
        std::optional<std::string> value = unescapeValue(pair.substr(equals + 1));
        if (!value) {
            entry.kind = Entry::Kind::broken;
            return entry;
        }
        if (key == "path")
            path = std::move(value);
        else if (key == "abstract")
            abstract = std::move(value);
        else if (key != "guid")
            return entry; // runtime=, and the listening kinds dir= and tmpdir=
    }
    if (path.has_value() == abstract.has_value()) {
        entry.kind = Entry::Kind::broken;
        return entry;
    }
    const std::string& name = path ? *path : *abstract;
    // An abstract name starts after a NUL byte; a path ends with one.
    if (name.size() + 1 > sizeof entry.address.sun_path) {
        entry.kind = Entry::Kind::broken;
        return entry;
    }
    entry.kind = Entry::Kind::socket;
    entry.address.sun_family = AF_UNIX;
    std::memcpy(entry.address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
    entry.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    return entry;
}

class Socket {
public:
    Socket()
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    { }
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Whether the socket became ready for `events` before the deadline.
bool waitFor(const Socket& socket, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready {socket.fd(), events, 0};
        const int count = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (count > 0)
            return true;
        if (count < 0 && errno != EINTR)
            return true; // the next call on the socket says what went wrong
    }
}

enum class Connection { taken, refused, silent };

Connection connectTo(const Socket& socket, const Entry& entry, Clock::time_point deadline)
{
    if (socket.fd() < 0)
        return Connection::refused;
    for (;;) {
        if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&entry.address), entry.length) == 0)
            return Connection::taken;
        if (errno == EINTR)
            continue;
        if (errno == EINPROGRESS) {
            if (!waitFor(socket, POLLOUT, deadline))
                return Connection::silent;
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size);
            return error == 0 ? Connection::taken : Connection::refused;
        }
        if (errno != EAGAIN)
            return Connection::refused;
        // The daemon's queue of connections not yet taken is full: it takes none, and libdbus's blocking
        // connect would wait there. It may yet take one within the bound.
        if (Clock::now() >= deadline)
            return Connection::silent;
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(10), deadline - Clock::now()));
    }
}

// libdbus's first words to a bus: a NUL byte, then the EXTERNAL mechanism with the user's id as decimal
// text, in hexadecimal.
std::string authentication()
{
    std::string request(1, '\0');
    request += "AUTH EXTERNAL ";
    for (const char c : std::to_string(::getuid()))
        appendHex(request, c);
    request += "\r\n";
    return request;
}

// Whether a daemon on the connected socket answers the authentication before the deadline. Any whole
// line is an answer: "OK <guid>", or a refusal of the mechanism, after which libdbus tries the next at once.
SessionBusAnswer askForAnswer(const Socket& socket, Clock::time_point deadline)
{
    const std::string request = authentication();
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t count = ::send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(socket, POLLOUT, deadline))
                return SessionBusAnswer::silent;
        } else {
            return SessionBusAnswer::refused;
        }
    }
    std::string received;
    while (received.find("\r\n") == std::string::npos) {
        char buffer[256];
        const ssize_t count = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (count > 0) {
            received.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(socket, POLLIN, deadline))
                return SessionBusAnswer::silent;
        } else {
            return SessionBusAnswer::refused; // closed: libdbus gives up at once
        }
    }
    return SessionBusAnswer::answers;
}

} // namespace

std::optional<std::string> sessionBusAddress(const char* variable, const char* runtimeFolder)
{
    if (variable != nullptr)
        return std::string(variable);
    if (runtimeFolder == nullptr || *runtimeFolder == '\0')
        return std::nullopt;
    const std::string path = std::string(runtimeFolder) + "/bus";
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0 || status.st_uid != ::getuid() || !S_ISSOCK(status.st_mode))
        return std::nullopt;
    return "unix:path=" + escapeValue(path);
}

SessionBusAnswer probeBusAddress(const std::string& address, std::chrono::milliseconds bound)
{
    const Clock::time_point deadline = Clock::now() + bound;
    std::string_view rest = address;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view text = rest.substr(0, semicolon);
        rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        if (text.empty())
            continue;
        const Entry entry = parseEntry(text);
        if (entry.kind == Entry::Kind::other)
            return SessionBusAnswer::notProbed;
        if (entry.kind == Entry::Kind::broken)
            continue;
        const Socket socket;
        switch (connectTo(socket, entry, deadline)) {
        case Connection::refused:
            continue; // libdbus goes on to the next address
        case Connection::silent:
            return SessionBusAnswer::silent;
        case Connection::taken:
            // libdbus stays with the first address that takes the connection.
            return askForAnswer(socket, deadline);
        }
    }
    return SessionBusAnswer::refused;
}

SessionBusProbe::SessionBusProbe(std::chrono::milliseconds bound)
    : bound_(bound)
{
    const std::optional<std::string> address
        = sessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    if (!address)
        return;
    address_ = *address;
    try {
        thread_ = std::thread([this] { answer_ = probeBusAddress(address_, bound_); });
    } catch (const std::system_error&) {
        answer_ = probeBusAddress(address_, bound_);
    }
}

SessionBusProbe::~SessionBusProbe()
{
    if (thread_.joinable())
        thread_.join();
}

SessionBusAnswer SessionBusProbe::answer()
{
    if (thread_.joinable())
        thread_.join();
    return answer_;
}

bool hideSilentSessionBus(SessionBusProbe& probe)
{
    if (probe.answer() != SessionBusAnswer::silent)
        return false;
    std::fprintf(stderr,
        "orvanta: the session bus at %s took the connection but did not answer within %lld ms: this run goes "
        "without it\n",
        probe.address().c_str(), static_cast<long long>(probe.bound().count()));
    // libdbus refuses an address of a kind it does not know at once, and Qt then goes on as without a bus.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return true;
}

} // namespace orvanta
