#include "core/category_rule.h"

#include "core/hash_combine.h"
#include "core/json_support.h"

namespace orvanta {

Json CategoryRule::encode() const
{
    return Json {{"id", id.toString()}, {"pattern", pattern}, {"categoryID", categoryID}};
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
    orvanta::hashCombine(seed, std::hash<std::string> {}(rule.pattern));
    orvanta::hashCombine(seed, std::hash<std::string> {}(rule.categoryID));
    return seed;
}
