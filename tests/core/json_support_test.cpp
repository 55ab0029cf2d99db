/*
 * Checks JSON date text and the typed member readers against exact values and exact errors. The
 * date tests go from instants to UTC text, from accepted and refused text back to instants, and
 * then round trip over 250 years. The helper tests each parse one JSON object and read its
 * members: one expects every call to throw and compares kind, key and message, the other expects
 * values, or no value for absent and null members. The last test fixes how kind, key and
 * description are joined into the message.
 */
#include "core/json_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using Kind = JsonDecodingError::Kind;

// Takes the fields as UTC and applies no zone. The time of day is added as plain durations to the
// start of the day.
Instant utc(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    using namespace std::chrono;
    return sys_days {year {y} / month {static_cast<unsigned>(m)} / day {static_cast<unsigned>(d)}} + hours {h}
    + minutes {mi} + seconds {s};
}

TEST(JsonDates, EncodeIsUtcWholeSeconds)
{
    EXPECT_EQ(encodeDateText(utc(2026, 3, 14, 11)), "2026-03-14T11:00:00Z");
    EXPECT_EQ(encodeDateText(utc(1999, 12, 31, 23, 59, 59)), "1999-12-31T23:59:59Z");
    // Instants before 1970 count backwards from the epoch, so the split into day and time has to
    // round down. Rounding toward zero would land on the following day with a negative time.
    EXPECT_EQ(encodeDateText(utc(1969, 7, 20, 20, 17, 40)), "1969-07-20T20:17:40Z");
    EXPECT_EQ(encodeDate(utc(2024, 2, 29, 12)), Json("2024-02-29T12:00:00Z"));
}

TEST(JsonDates, ParseAcceptsUtcOffsetsAndDropsFractions)
{
    struct Case {
        const char* text;
        Instant expected;
    };
    // The offset is subtracted to reach UTC: 12:00+01:00 gives 11:00, and 06:30-04:30 gives 06:30
    // plus 4:30, again 11:00. Half past midnight on the 15th at +01:00 steps back to 23:30 on the
    // 14th. Fractions are cut, not rounded, so 11:00:00.999 stays 11:00:00.
    for (const Case& c : std::vector<Case> {
             {"2026-03-14T11:00:00Z", utc(2026, 3, 14, 11)},
             {"2026-03-14T12:00:00+01:00", utc(2026, 3, 14, 11)},
             {"2026-03-14T06:30:00-04:30", utc(2026, 3, 14, 11)},
             {"2026-03-14T11:00:00+00:00", utc(2026, 3, 14, 11)},
             {"2026-03-15T00:30:00+01:00", utc(2026, 3, 14, 23, 30)},
             {"2026-03-14T11:00:00.999Z", utc(2026, 3, 14, 11)},
             {"2026-03-14T11:00:59.5+02:00", utc(2026, 3, 14, 9, 0, 59)},
             {"2024-02-29T00:00:00Z", utc(2024, 2, 29)},
             {"1960-01-01T00:00:00Z", utc(1960, 1, 1)},
         }) {
        const auto parsed = parseDateText(c.text);
        // ASSERT ends the test here, because the next line dereferences the result.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(JsonDates, ParseRejectsEverythingElse)
{
    // The whole text has to match, so a space at either end or a second Z is refused, as are
    // lower-case t and z. Days are checked against the real calendar: 2026-02-29 fails although
    // 2024-02-29 is accepted above, and April stops at 30. Second 60 is refused, which leaves no
    // way to read a leap second. An offset needs its colon and both parts, with hours below 24 and
    // minutes below 60.
    for (const char* bad : {
             "",
             "2026-03-14",
             "2026-03-14T11:00:00",
             "2026-03-14 11:00:00Z",
             "2026-03-14t11:00:00z",
             "2026-3-14T11:00:00Z",
             "26-03-14T11:00:00Z",
             "2026-03-14T11:00Z",
             "2026-13-14T11:00:00Z",
             "2026-00-14T11:00:00Z",
             "2026-02-29T11:00:00Z",
             "2026-04-31T11:00:00Z",
             "2026-03-00T11:00:00Z",
             "2026-03-14T24:00:00Z",
             "2026-03-14T11:60:00Z",
             "2026-03-14T11:00:60Z",
             "2026-03-14T11:00:00.Z",
             "2026-03-14T11:00:00+0100",
             "2026-03-14T11:00:00+01",
             "2026-03-14T11:00:00+24:00",
             "2026-03-14T11:00:00+01:60",
             "2026-03-14T11:00:00Z ",
             " 2026-03-14T11:00:00Z",
             "2026-03-14T11:00:00ZZ",
             "2026-03-14T11:00:00+01:00Z",
             "+2026-03-14T11:00:00Z",
             "2026-03-14T1a:00:00Z",
         })
        EXPECT_FALSE(parseDateText(bad).has_value()) << bad;
}

TEST(JsonDates, RoundTripOverManyInstants)
{
    // The step is 17 days, 1 hour and 7 seconds, so the time of day drifts as well:
    // 1950-01-01T00:00:01 is followed by 1950-01-18T01:00:08. That makes over 5,300 instants, on
    // both sides of 1970 and across 2000, a leap year, and 2100, which is not.
    for (Instant t = utc(1950, 1, 1, 0, 0, 1); t < utc(2200, 1, 1); t += std::chrono::seconds(86400 * 17 + 3607)) {
        const auto text = encodeDateText(t);
        ASSERT_EQ(parseDateText(text), t) << text;
    }
}

// Each failure reports its kind and names the key.
TEST(JsonHelpers, FailuresNameTheKey)
{
    // big is 2^64 - 1, above the signed 64-bit maximum of 9223372036854775807, and huge is written
    // as a floating number, so the integer readers meet overflow in both notations.
    const Json object = Json::parse(R"({
            "text": "abc", "number": 12, "null": null, "flag": true, "real": 1.5, "big": 18446744073709551615,
            "date": "2026-03-14T11:00:00Z", "badDate": "yesterday", "id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
            "badId": "E621E1F8", "amount": "12.50", "badAmount": "abc", "list": [1], "object": {}, "huge": 1e30,
            "whole": 3.0, "negative": -9223372036854775808
        })");
    struct Case {
        const char* what;
        // Kept as a function so that the throw happens inside the loop's try block and not while
        // the table is being built.
        std::function<void()> call;
        Kind kind;
        const char* key;
    };
    // A value of the wrong JSON type is a typeMismatch, while one of the right type that can't be
    // used is dataCorrupted: "abc" as an integer against 1.5 as an integer. A required member that
    // is absent gives keyNotFound, and a null one valueNotFound. Optional readers still throw when
    // a value is present but wrong. Amounts have to be JSON strings, so the number 12 is refused.
    // decodeDate reports the key it is handed, hence startDate for a value taken from badDate.
    const std::vector<Case> cases {
        {"missing string", [&] { json::requiredString(object, "amount_"); }, Kind::keyNotFound, "amount_"},
        {"null string", [&] { json::requiredString(object, "null"); }, Kind::valueNotFound, "null"},
        {"number as string", [&] { json::requiredString(object, "number"); }, Kind::typeMismatch, "number"},
        {"optional number as string", [&] { json::optionalString(object, "number"); }, Kind::typeMismatch, "number"},
        {"string as integer", [&] { json::requiredInteger(object, "text"); }, Kind::typeMismatch, "text"},
        {"fraction as integer", [&] { json::requiredInteger(object, "real"); }, Kind::dataCorrupted, "real"},
        {"too big for an integer", [&] { json::requiredInteger(object, "big"); }, Kind::dataCorrupted, "big"},
        {"far too big for an integer", [&] { json::optionalInteger(object, "huge"); }, Kind::dataCorrupted, "huge"},
        {"bool as integer", [&] { json::requiredInteger(object, "flag"); }, Kind::typeMismatch, "flag"},
        {"string as double", [&] { json::requiredDouble(object, "text"); }, Kind::typeMismatch, "text"},
        {"number as bool", [&] { json::requiredBool(object, "number"); }, Kind::typeMismatch, "number"},
        {"optional string as bool", [&] { json::optionalBool(object, "text"); }, Kind::typeMismatch, "text"},
        {"missing bool", [&] { json::requiredBool(object, "isEnabled"); }, Kind::keyNotFound, "isEnabled"},
        {"unreadable date", [&] { json::requiredDate(object, "badDate"); }, Kind::dataCorrupted, "badDate"},
        {"number as date", [&] { json::optionalDate(object, "number"); }, Kind::typeMismatch, "number"},
        {"date via decodeDate", [&] { decodeDate(object["badDate"], "startDate"); }, Kind::dataCorrupted, "startDate"},
        {"unreadable uuid", [&] { json::requiredUuid(object, "badId"); }, Kind::dataCorrupted, "badId"},
        {"optional unreadable uuid", [&] { json::optionalUuid(object, "badId"); }, Kind::dataCorrupted, "badId"},
        {"unreadable amount", [&] { json::requiredDecimal(object, "badAmount"); }, Kind::dataCorrupted, "badAmount"},
        {"number as amount", [&] { json::requiredDecimal(object, "number"); }, Kind::typeMismatch, "number"},
        {"optional number as amount", [&] { json::optionalDecimal(object, "real"); }, Kind::typeMismatch, "real"},
        {"missing amount", [&] { json::requiredDecimal(object, "total"); }, Kind::keyNotFound, "total"},
        {"member of a non-object", [&] { json::requiredString(object["list"], "name"); }, Kind::typeMismatch, "name"},
        {"optional member of a non-object", [&] { json::optional(Json("x"), "name"); }, Kind::typeMismatch, "name"},
        {"object expected", [&] { json::expectObject(object["list"], "accounts"); }, Kind::typeMismatch, "accounts"},
        {"array expected", [&] { json::expectArray(object["object"], "transactions"); }, Kind::typeMismatch,
            "transactions"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached when the call returned normally. ADD_FAILURE records that and lets the
            // remaining rows run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const JsonDecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.what;
            EXPECT_EQ(error.key(), c.key) << c.what;
            EXPECT_NE(std::string(error.what()).find('"' + std::string(c.key) + '"'), std::string::npos)
                << c.what << ": " << error.what();
        } catch (const std::exception& other) {
            // An exception of another type fails its own row and the loop goes on, instead of
            // ending the whole test.
            ADD_FAILURE() << c.what << ": " << other.what();
        }
    }
}

TEST(JsonHelpers, ReadValuesAndOptionalAbsence)
{
    const Json object = Json::parse(R"({
            "text": "abc", "number": 12, "null": null, "flag": false, "real": 1.5, "whole": 3.0,
            "negative": -9223372036854775808, "max": 9223372036854775807,
            "date": "2026-03-14T12:00:00+01:00", "id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "amount": "12.50"
        })");
    EXPECT_EQ(json::requiredString(object, "text"), "abc");
    EXPECT_EQ(json::requiredInteger(object, "number"), 12);
    // A number written as 3.0 has no fraction to lose and reads as 3, whereas 1.5 is refused in
    // the test above.
    EXPECT_EQ(json::requiredInteger(object, "whole"), 3);
    EXPECT_EQ(json::requiredInteger(object, "negative"), std::numeric_limits<long long>::min());
    // Both ends of the signed 64-bit range have to come through exactly. A detour through double
    // would round this one up to 2^63.
    EXPECT_EQ(json::requiredInteger(object, "max"), std::numeric_limits<long long>::max());
    EXPECT_EQ(json::requiredDouble(object, "real"), 1.5);
    EXPECT_EQ(json::requiredDouble(object, "number"), 12.0);
    EXPECT_FALSE(json::requiredBool(object, "flag"));
    EXPECT_EQ(json::requiredDate(object, "date"), utc(2026, 3, 14, 11));
    // Lower-case input is accepted, and the text form comes back in upper case.
    EXPECT_EQ(json::requiredUuid(object, "id").toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // The trailing zero of "12.50" is gone in the text form, because amounts print by value and
    // not as they were written.
    EXPECT_EQ(json::requiredDecimal(object, "amount").toString(), "12.5");
    // The same address shows that these two return the member inside object and not a copy, so the
    // result must not outlive object.
    EXPECT_EQ(&json::required(object, "text"), &object["text"]);
    EXPECT_EQ(json::optional(object, "text"), &object["text"]);

    // Absent and null both read as no value.
    for (const char* key : {"null", "absent"}) {
        EXPECT_EQ(json::optional(object, key), nullptr);
        EXPECT_FALSE(json::optionalString(object, key));
        EXPECT_FALSE(json::optionalInteger(object, key));
        EXPECT_FALSE(json::optionalBool(object, key));
        EXPECT_FALSE(json::optionalDate(object, key));
        EXPECT_FALSE(json::optionalUuid(object, key));
        EXPECT_FALSE(json::optionalDecimal(object, key));
    }
    EXPECT_NO_THROW(json::expectObject(object, "root"));
    EXPECT_NO_THROW(json::expectArray(Json::array(), "list"));
}

TEST(JsonDecodingError, MessageNamesKindAndKey)
{
    const JsonDecodingError error(Kind::keyNotFound, "amount", "No value associated with key \"amount\".");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(std::string(error.what()).rfind("keyNotFound: \"amount\"", 0), 0u) << error.what();
    EXPECT_EQ(error.description(), "No value associated with key \"amount\".");
    // With an empty key the quoted part is dropped entirely, and the description follows the kind
    // directly.
    const JsonDecodingError keyless(Kind::dataCorrupted, "", "Importo non valido: x");
    EXPECT_STREQ(keyless.what(), "dataCorrupted: Importo non valido: x");
}

} // namespace
} // namespace orvanta
