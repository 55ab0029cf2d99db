#include "app/tools/shot_registry.h"

#include <algorithm>

namespace orvanta::tools {

namespace {

// Made on first use: areas register while static objects are constructed, in no set order.
std::vector<ShotList>& lists()
{
    static std::vector<ShotList> registered;
    return registered;
}

} // namespace

ShotArea::ShotArea(QString area, std::vector<Shot> shots)
{
    lists().push_back({std::move(area), std::move(shots)});
}

std::vector<ShotList> registeredShots()
{
    std::vector<ShotList> sorted = lists();
    std::sort(sorted.begin(), sorted.end(), [](const ShotList& a, const ShotList& b) { return a.area < b.area; });
    return sorted;
}

} // namespace orvanta::tools
