#pragma once
// Whether this process may write into its data folder now. Only the window that holds the folder's lock
// writes there: another window of the same book would lose what this one saved, and the book's file has
// no guard of its own. A window that opened the folder without that lock (it was read-only) asks again
// at each write, and the gate takes the lock then when it can.

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

namespace orvanta {

struct WriteRefusal {
    // The error a write into the folder meets now (EACCES, EROFS: the folder takes no writes); 0 when the
    // folder takes writes but another window holds it.
    int error = 0;
    // What to tell where `error` is 0.
    QString message;
};

// None: writes may go ahead. An empty gate lets every write through.
using WriteGate = std::function<std::optional<WriteRefusal>()>;

// Asks the gate: why nothing may be written into the data folder now, as a write of `target` would be
// told; none when it may.
std::optional<QString> writeRefusal(const WriteGate& gate, const std::filesystem::path& target);

} // namespace orvanta
