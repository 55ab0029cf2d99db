/*
 * Gives the settings tabs their order, titles, symbols and stored names, and reads and writes the
 * selected tab in the settings store. rawValue is the text that is saved, and fromRawValue
 * searches allCases with it, so a tab must appear in both to be found again.
 */
#include "app/ui/settings/settings_tab.h"

#include "app/model/app_texts.h"
#include "app/model/settings_store.h"

namespace orvanta::ui::settingstab {

const std::array<SettingsTab, 4>& allCases()
{
    // Static, so the returned reference stays valid after the call.
    static const std::array<SettingsTab, 4> tabs {
        SettingsTab::general, SettingsTab::backup, SettingsTab::appearance, SettingsTab::profiles};
    return tabs;
}

// These texts end up in the user's settings and are not translated. Changing one makes an earlier
// saved choice unknown, and stored then falls back to the general tab.
QString rawValue(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return QStringLiteral("general");
    case SettingsTab::backup:
        return QStringLiteral("backup");
    case SettingsTab::appearance:
        return QStringLiteral("appearance");
    case SettingsTab::profiles:
        return QStringLiteral("profiles");
    }
    return QStringLiteral("general");
}

// The comparison is exact: "backup" finds its tab, "Backup" gives nullopt.
std::optional<SettingsTab> fromRawValue(const QString& text)
{
    for (const SettingsTab tab : allCases())
        if (rawValue(tab) == text)
            return tab;
    return std::nullopt;
}

// Unlike rawValue, this is for display and goes through appText, so it must not be used as a key.
QString title(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return appText("Generali");
    case SettingsTab::backup:
        return appText("Backup");
    case SettingsTab::appearance:
        return appText("Aspetto");
    case SettingsTab::profiles:
        return appText("Gestioni");
    }
    return {};
}

QString symbol(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return QStringLiteral("gearshape");
    case SettingsTab::backup:
        return QStringLiteral("externaldrive.badge.timemachine");
    case SettingsTab::appearance:
        return QStringLiteral("paintpalette");
    case SettingsTab::profiles:
        return QStringLiteral("person.2");
    }
    return {};
}

// A missing or unknown name leads to the general tab, so the caller gets a usable tab in either
// case.
SettingsTab stored(const SettingsStore& settings)
{
    return fromRawValue(settings.stringValue(settingsKey)).value_or(SettingsTab::general);
}

void store(SettingsStore& settings, SettingsTab tab)
{
    settings.setValue(settingsKey, rawValue(tab));
}

} // namespace orvanta::ui::settingstab
