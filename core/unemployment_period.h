#pragma once
// A period out of work: from the day of `start` to the day of `end` (both included), open while
// `end` is absent.

#include "core/calendar.h"
#include "core/uuid.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace orvanta {

using Json = nlohmann::json;

struct UnemploymentPeriod {
    Uuid id;
    Instant start {};
    std::optional<Instant> end;
    std::string note;

    bool operator==(const UnemploymentPeriod&) const = default;

    // "id", "start", "note" always written and required; "end" only when set (absent or null: open).
    Json encode() const;
    static UnemploymentPeriod decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::UnemploymentPeriod> {
    std::size_t operator()(const orvanta::UnemploymentPeriod& period) const noexcept;
};
