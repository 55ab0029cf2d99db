#include "core/unemployment_period.h"

#include "core/hash_combine.h"
#include "core/json_support.h"

namespace orvanta {

namespace {
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}
} // namespace

Json UnemploymentPeriod::encode() const
{
    Json json {{"id", id.toString()}, {"start", encodeDate(start)}, {"note", note}};
    if (end)
        json["end"] = encodeDate(*end);
    return json;
}

UnemploymentPeriod UnemploymentPeriod::decode(const Json& json)
{
    UnemploymentPeriod period;
    period.id = json::requiredUuid(json, "id");
    period.start = json::requiredDate(json, "start");
    period.end = json::optionalDate(json, "end");
    period.note = json::requiredString(json, "note");
    return period;
}

} // namespace orvanta

std::size_t std::hash<orvanta::UnemploymentPeriod>::operator()(const orvanta::UnemploymentPeriod& period) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(period.id);
    orvanta::hashCombine(seed, orvanta::hashInstant(period.start));
    orvanta::hashCombine(seed, period.end ? 1 : 0);
    if (period.end)
        orvanta::hashCombine(seed, orvanta::hashInstant(*period.end));
    orvanta::hashCombine(seed, std::hash<std::string> {}(period.note));
    return seed;
}
