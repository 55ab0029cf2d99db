#include "core/category_rule.h"

#include "core/json_support.h"

namespace orvanta {

namespace {
    void mix(std::size_t& seed, std::size_t value)
    {
        seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
} // namespace

Json CategoryRule::encode() const
{
    return Json { { "id", id.toString() }, { "pattern", pattern }, { "categoryID", categoryID } };
}

CategoryRule CategoryRule::decode(const Json& json)
{
    CategoryRule rule;
    rule.id = json::requiredUuid(json, "id");
    rule.pattern = json::requiredString(json, "pattern");
    rule.categoryID = json::requiredString(json, "categoryID");
    return rule;
}

} // namespace orvanta

std::size_t std::hash<orvanta::CategoryRule>::operator()(const orvanta::CategoryRule& rule) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(rule.id);
    orvanta::mix(seed, std::hash<std::string> {}(rule.pattern));
    orvanta::mix(seed, std::hash<std::string> {}(rule.categoryID));
    return seed;
}
