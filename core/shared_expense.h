#pragma once
// Expenses shared with other people: who they are, the parts of a movement they owe, and the
// settlements and advances recorded apart from the movements.

#include "core/calendar.h"
#include "core/core_error.h"
#include "core/decimal.h"
#include "core/json_support.h"
#include "core/uuid.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

struct Person {
    Uuid id;
    std::string name;

    bool operator==(const Person&) const = default;
    std::size_t hash() const;

    Json encode() const;
    static Person decode(const Json& json);
};

// The part of one of the user's expenses that a person owes the user.
struct PersonShare {
    Uuid personID;
    Decimal amount;

    bool operator==(const PersonShare&) const = default;
    std::size_t hash() const;

    Json encode() const;
    static PersonShare decode(const Json& json);
};

struct SharedEntry {
    enum class Kind {
        paymentReceived, // the person paid the user back
        paymentMade, // the user paid the person back
        theyPaidForMe, // the person paid something for the user
    };
    static constexpr std::array<Kind, 3> allKinds {Kind::paymentReceived, Kind::paymentMade, Kind::theyPaidForMe};
    static std::string_view toText(Kind kind);
    // Exact, case-sensitive.
    static std::optional<Kind> parseKind(std::string_view text);

    Uuid id;
    Uuid personID;
    Kind kind = Kind::paymentReceived;
    Decimal amount;
    Instant date {};
    std::string note;

    bool operator==(const SharedEntry&) const = default;
    std::size_t hash() const;

    // Every key, "note" included, is required on reading.
    Json encode() const;
    static SharedEntry decode(const Json& json);
};

enum class SharedErrorCode {
    emptyName,
    duplicateName,
    sharesOnlyOnExpenses,
    sharesTooLarge,
    unknownPerson,
    amountNotPositive,
};
std::string describeSharedError(SharedErrorCode code, const std::string& detail);

class SharedError : public CodedError<SharedErrorCode, &describeSharedError> {
public:
    using Code = SharedErrorCode;
    using CodedError::CodedError;
    bool operator==(const SharedError& other) const { return code() == other.code(); }
};

} // namespace orvanta

template <> struct std::hash<orvanta::Person> {
    std::size_t operator()(const orvanta::Person& p) const noexcept { return p.hash(); }
};
template <> struct std::hash<orvanta::PersonShare> {
    std::size_t operator()(const orvanta::PersonShare& s) const noexcept { return s.hash(); }
};
template <> struct std::hash<orvanta::SharedEntry> {
    std::size_t operator()(const orvanta::SharedEntry& e) const noexcept { return e.hash(); }
};
