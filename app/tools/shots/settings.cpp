// Shots of the settings window's tabs.

#include "app/tools/shot_registry.h"
#include "app/ui/settings/appearance_settings.h"

using namespace orvanta;
using orvanta::tools::ShotContext;

namespace {

// Registers the appearance tab at two widths, 680 and 380, each entry with a lambda that builds a
// fresh widget over the settings held by the shot context.
const tools::ShotArea settings(QStringLiteral("settings"),
    {
        {QStringLiteral("appearance"), 680,
            [](ShotContext& context) { return new ui::AppearanceSettings(context.settings); }},
        {QStringLiteral("appearance_narrow"), 380,
            [](ShotContext& context) { return new ui::AppearanceSettings(context.settings); }},
    });

} // namespace
