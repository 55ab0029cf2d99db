#pragma once
// The editable form of an unemployment period: what the unemployment editor's fields hold. A new
// period starts today, open; an ending draft closes the open period today; an edit draft brings the
// period's own days back (an open one offers today as its end, should the user give it one).

#include "core/calendar.h"
#include "core/unemployment_period.h"
#include "core/uuid.h"

#include <string>

namespace orvanta::ui {

struct UnemploymentDraft {
    Uuid id;
    bool isNew = true;
    // Only the last day is offered; start, end switch and note are saved as they are.
    bool isEnding = false;
    Instant start {};
    bool hasEnd = false;
    // Kept while hasEnd is off, so switching it on again brings the day back.
    Instant end {};
    std::string note;

    // A new open period from `now`.
    static UnemploymentDraft fresh(Instant now);
    // The period to edit (`ending` false) or to close at `now` (`ending` true).
    UnemploymentDraft(const UnemploymentPeriod& period, bool ending, Instant now);
    UnemploymentDraft() = default;

    // The period to save: the end only while hasEnd is on.
    UnemploymentPeriod period() const;

    bool operator==(const UnemploymentDraft&) const = default;
};

} // namespace orvanta::ui
