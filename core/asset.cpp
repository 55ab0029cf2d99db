/*
 * Keeps the book's assets and answers what one was worth at a given time. Saving, adding a
 * valuation and deleting change ledger.assets in place, matching assets by id. The value lookups
 * rely on the order of the list: the constructor, saveAsset and addValuation sort it by date,
 * while decode leaves it as read. Refusals are thrown before the ledger is touched, so a refused
 * call changes nothing.
 */
#include "core/asset.h"

#include "core/amount_parser.h"
#include "core/hash_combine.h"
#include "core/json_support.h"
#include "core/ledger.h"
#include "core/text.h"

#include <algorithm>

namespace orvanta {

namespace {
void sortByDate(std::vector<Asset::Valuation>& valuations)
{
    // Stability matters: addValuation appends before sorting, and the new entry must stay behind
    // older ones of the same date for both lookups to find it.
    std::stable_sort(valuations.begin(), valuations.end(),
        [](const Asset::Valuation& a, const Asset::Valuation& b) { return a.date < b.date; });
}
} // namespace

Json Asset::Valuation::encode() const
{
    return Json {{"date", encodeDate(date)}, {"value", DecimalText::encode(value)}};
}

Asset::Valuation Asset::Valuation::decode(const Json& json)
{
    Valuation valuation;
    valuation.date = json::requiredDate(json, "date");
    valuation.value = json::requiredDecimal(json, "value");
    return valuation;
}

Asset::Asset(Uuid id, std::string name, std::string symbol, std::vector<Valuation> valuations)
    : id(id)
    , name(std::move(name))
    , symbol(std::move(symbol))
    , valuations(std::move(valuations))
{
    // The plain name would be the parameter, already moved from.
    sortByDate(this->valuations);
}

Decimal Asset::latestValue() const
{
    return valuations.empty() ? Decimal() : valuations.back().value;
}

Decimal Asset::value(Instant date) const
{
    // Walks back from the end, so in a sorted list the first match is the latest one not after the
    // date. With 100 on 1 January, then 120 and 130 at one instant on 1 March, 15 February gives
    // 100 and that instant gives 130.
    for (auto it = valuations.rbegin(); it != valuations.rend(); ++it) {
        if (it->date <= date) {
            return it->value;
        }
    }
    return Decimal();
}

Json Asset::encode() const
{
    Json list = Json::array();
    for (const auto& valuation : valuations)
        list.push_back(valuation.encode());
    return Json {{"id", id.toString()}, {"name", name}, {"symbol", symbol}, {"valuations", std::move(list)}};
}

Asset Asset::decode(const Json& json)
{
    Asset asset;
    asset.id = json::requiredUuid(json, "id");
    asset.name = json::requiredString(json, "name");
    asset.symbol = json::requiredString(json, "symbol");
    const Json& list = json::required(json, "valuations");
    // An object would otherwise be read like an array, since nlohmann iterates over its values.
    json::expectArray(list, "valuations");
    asset.valuations.reserve(list.size());
    for (const auto& element : list)
        asset.valuations.push_back(Valuation::decode(element));
    return asset;
}

void saveAsset(Ledger& ledger, Asset asset)
{
    // Trimmed before the check, so a name of white space alone counts as empty.
    asset.name = text::trimmed(asset.name);
    if (asset.name.empty()) {
        throw WealthError(WealthError::Code::emptyName);
    }
    for (const Asset::Valuation& valuation : asset.valuations) {
        if (valuation.value < Decimal(0)) {
            throw WealthError(WealthError::Code::negativeValue);
        }
    }
    sortByDate(asset.valuations);
    auto& assets = ledger.assets;
    const auto stored = std::find_if(assets.begin(), assets.end(), [&](const Asset& a) { return a.id == asset.id; });
    if (stored != assets.end()) {
        *stored = std::move(asset);
    } else {
        assets.push_back(std::move(asset));
    }
}

void addValuation(Ledger& ledger, const Decimal& value, const Uuid& assetID, Instant date)
{
    if (value < Decimal(0)) {
        throw WealthError(WealthError::Code::negativeValue);
    }
    auto& assets = ledger.assets;
    const auto stored = std::find_if(assets.begin(), assets.end(), [&](const Asset& a) { return a.id == assetID; });
    if (stored == assets.end()) {
        return;
    }
    stored->valuations.push_back(Asset::Valuation {date, value});
    // A back-dated valuation moves to its place here, and a list decoded out of order gets sorted
    // too.
    sortByDate(stored->valuations);
}

void deleteAsset(Ledger& ledger, const Uuid& id)
{
    std::erase_if(ledger.assets, [&](const Asset& a) { return a.id == id; });
}

} // namespace orvanta

std::size_t std::hash<orvanta::Asset::Valuation>::operator()(const orvanta::Asset::Valuation& valuation) const noexcept
{
    std::size_t seed = std::hash<long long> {}(valuation.date.time_since_epoch().count());
    orvanta::hashCombine(seed, valuation.value.hash());
    return seed;
}

std::size_t std::hash<orvanta::Asset>::operator()(const orvanta::Asset& asset) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(asset.id);
    orvanta::hashCombine(seed, std::hash<std::string> {}(asset.name));
    orvanta::hashCombine(seed, std::hash<std::string> {}(asset.symbol));
    orvanta::hashCombine(seed, asset.valuations.size());
    // List order counts, as it does in the defaulted ==.
    for (const auto& valuation : asset.valuations)
        orvanta::hashCombine(seed, std::hash<orvanta::Asset::Valuation> {}(valuation));
    return seed;
}
