#include "core/unemployment_period.h"

#include "core/json_support.h"

namespace orvanta {

namespace {
    void mix(std::size_t& seed, std::size_t value)
    {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    std::size_t hashInstant(Instant t) { return std::hash<long long> {}(t.time_since_epoch().count()); }
} // namespace

Json UnemploymentPeriod::encode() const
{
    Json json { { "id", id.toString() }, { "start", encodeDate(start) }, { "note", note } };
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
    orvanta::mix(seed, orvanta::hashInstant(period.start));
    orvanta::mix(seed, period.end ? 1 : 0);
    if (period.end)
        orvanta::mix(seed, orvanta::hashInstant(*period.end));
    orvanta::mix(seed, std::hash<std::string> {}(period.note));
    return seed;
}
