/*
 * Turns a stored period, or just an instant, into the draft the fields edit, and the draft back
 * into a period under the same id.
 */
#include "app/ui/work/unemployment_draft.h"

namespace orvanta::ui {

UnemploymentDraft UnemploymentDraft::fresh(Instant now)
{
    UnemploymentDraft draft;
    draft.id = Uuid::random();
    draft.start = now;
    draft.end = now;
    return draft;
}

// An open period being edited gets `now` as its end with hasEnd off, so period() still saves it
// open.
UnemploymentDraft::UnemploymentDraft(const UnemploymentPeriod& period, bool ending, Instant now)
    : id(period.id)
    , isNew(false)
    , isEnding(ending)
    , start(period.start)
    , hasEnd(ending || period.end.has_value())
    , end(ending ? now : period.end.value_or(now))
    , note(period.note)
{ }

UnemploymentPeriod UnemploymentDraft::period() const
{
    UnemploymentPeriod made;
    made.id = id;
    made.start = start;
    if (hasEnd)
        made.end = end;
    made.note = note;
    return made;
}

} // namespace orvanta::ui
