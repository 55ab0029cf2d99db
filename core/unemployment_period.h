#pragma once
// A period out of work: from the day of `start` to the day of `end` (both included), open while
// `end` is absent. Salary lookups live here too: a salary is an income in the category "stipendio".
// Every test compares the calendar's day starts, so the time of day plays no part.

#include "core/calendar.h"
#include "core/core_error.h"
#include "core/transaction.h"
#include "core/uuid.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

using Json = nlohmann::json;

struct UnemploymentPeriod {
    Uuid id;
    Instant start {};
    std::optional<Instant> end;
    std::string note;

    bool operator==(const UnemploymentPeriod&) const = default;

    // Whether the day of `date` lies between the first and the last day (both included).
    bool contains(Instant date, const Calendar& calendar) const;
    // From the start of the first day to the start of the day after the last; an open period runs to
    // the end of time.
    DateInterval coveredSpan(const Calendar& calendar) const;
    // Whether the covered span and the interval share an instant (touching is not overlapping).
    bool overlaps(const DateInterval& interval, const Calendar& calendar) const;

    // "id", "start", "note" always written and required; "end" only when set (absent or null: open).
    Json encode() const;
    static UnemploymentPeriod decode(const Json& json);
};

class Ledger;

inline constexpr std::string_view salaryCategoryID = "stipendio";
inline bool isSalary(const Transaction& t)
{
    return t.kind == TransactionKind::income && t.categoryID == salaryCategoryID;
}

enum class EmploymentErrorCode { alreadyUnemployed, endBeforeStart, overlapping };
std::string describeEmploymentError(EmploymentErrorCode code, const std::string& detail);

class EmploymentError : public CodedError<EmploymentErrorCode, &describeEmploymentError> {
public:
    using Code = EmploymentErrorCode;
    using CodedError::CodedError;
    bool operator==(const EmploymentError& other) const { return code() == other.code(); }
};

// The first open period in list order.
std::optional<UnemploymentPeriod> openUnemploymentPeriod(const Ledger& ledger);
bool isUnemployed(const Ledger& ledger, Instant date, const Calendar& calendar);
// Moves both days to noon and trims the note, then refuses an end before the start, a second open
// period and a period sharing a day with another; replaces the stored period with the same id in
// place or appends, and keeps the list sorted newest start first (stable).
void saveUnemploymentPeriod(Ledger& ledger, UnemploymentPeriod period, const Calendar& calendar);
// Removes every period with that id; never fails.
void deleteUnemploymentPeriod(Ledger& ledger, const Uuid& id);
// Whether a salary lies in the calendar month of `date`.
bool hasSalary(const Ledger& ledger, Instant inMonthOf, const Calendar& calendar);
// The salary with the latest date; the first in book order among equal dates.
std::optional<Transaction> lastSalary(const Ledger& ledger);

} // namespace orvanta

template <> struct std::hash<orvanta::UnemploymentPeriod> {
    std::size_t operator()(const orvanta::UnemploymentPeriod& period) const noexcept;
};
