#pragma once
// A file copied into the book's attachments folder and attached to a movement.

#include "core/calendar.h"
#include "core/json_support.h"
#include "core/uuid.h"

#include <cstdint>
#include <string>

namespace orvanta {

struct Attachment {
    Uuid id;
    std::string originalName; // the file's name when the user attached it
    std::string storedName; // the copy's name inside the attachments folder
    std::int64_t byteCount = 0;
    Instant addedAt {};

    bool operator==(const Attachment&) const = default;
    std::size_t hash() const;

    // All five keys always written and required.
    Json encode() const;
    static Attachment decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::Attachment> {
    std::size_t operator()(const orvanta::Attachment& a) const noexcept { return a.hash(); }
};
