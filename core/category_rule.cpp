/*
 * Converts a rule to and from JSON, tests it against one text, and hashes the same three fields
 * that equality compares.
 */
#include "core/category_rule.h"

#include "core/hash_combine.h"
#include "core/json_support.h"
#include "core/text.h"

namespace orvanta {

Json CategoryRule::encode() const
{
    return Json {{"id", id.toString()}, {"pattern", pattern}, {"categoryID", categoryID}};
}

bool CategoryRule::matches(std::string_view text) const
{
    const std::string trimmed = text::trimmedSpacesAndTabs(pattern);
    // Checked after trimming, since a pattern of two spaces becomes empty and an empty string
    // occurs in any text.
    return !trimmed.empty() && text::containsFolded(text, trimmed);
}

CategoryRule CategoryRule::decode(const Json& json)
{
    CategoryRule rule;
    rule.id = json::requiredUuid(json, "id");
    // Kept as read, untrimmed and possibly blank, which is why matching trims it again.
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
