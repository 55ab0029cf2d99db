/*
 * Serves canned bytes to a client from a background thread. The constructor listens before it
 * starts that thread, so url() works as soon as it returns. The destructor raises the stop flag,
 * which the thread's waiting loops keep checking.
 */
#pragma once
// A one-connection-at-a-time HTTP server on 127.0.0.1 for the download tests.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orvanta::test {

// A one-connection-at-a-time HTTP server on 127.0.0.1 that answers every request with fixed bytes,
// or never answers at all.
class LocalServer {
public:
    // The response is sent as it stands, so it must bring its own status line and headers.
    explicit LocalServer(std::string response, bool answers = true)
        : response_(std::move(response))
        , answers_(answers)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then reports.
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener_, 4) != 0)
            throw std::runtime_error("cannot listen on the loopback");
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalServer()
    {
        // The flag comes first, or the join could wait forever; the listener closes last, because
        // the thread still polls it.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/feed.xml"; }

private:
    bool waitReadable(int fd) const
    {
        pollfd p {fd, POLLIN, 0};
        while (!stop_)
            if (::poll(&p, 1, 20) > 0)
                return true;
        return false;
    }
    void serve()
    {
        while (waitReadable(listener_)) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[4096];
            // The request may arrive in pieces, so reading goes on until the blank line that ends
            // the headers.
            while (request.find("\r\n\r\n") == std::string::npos && waitReadable(client)) {
                const auto n = ::read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            if (answers_) {
                std::size_t sent = 0;
                while (sent < response_.size()) {
                    // One send may take only part of the bytes. MSG_NOSIGNAL turns a client that
                    // hung up into an error instead of a SIGPIPE.
                    const auto n = ::send(client, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
            } else {
                // Keeps the connection open, so the client meets silence, not a close.
                while (!stop_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(client);
        }
    }

    std::string response_;
    bool answers_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
};

} // namespace orvanta::test
