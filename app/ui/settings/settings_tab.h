#pragma once
// The tabs of the settings window, in the order shown, and the stored setting "settingsTab" that
// remembers the one selected: any text that names no tab selects "Generali".

#include <QString>
#include <array>
#include <optional>

namespace orvanta {
class SettingsStore;
}

namespace orvanta::ui {

enum class SettingsTab { general, backup, appearance, profiles };

namespace settingstab {

inline const QString settingsKey = QStringLiteral("settingsTab");

const std::array<SettingsTab, 4>& allCases();
QString rawValue(SettingsTab tab);
// Exactly one of the four raw values, or none.
std::optional<SettingsTab> fromRawValue(const QString& text);
QString title(SettingsTab tab);
QString symbol(SettingsTab tab);

SettingsTab stored(const SettingsStore& settings);
void store(SettingsStore& settings, SettingsTab tab);

} // namespace settingstab

} // namespace orvanta::ui
