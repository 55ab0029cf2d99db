#pragma once
// The interface language of this application alone: the desktop's (Automatico), Italian or English.
// Stored under "languages" as a JSON list (["it"], ["en"]); absent for Automatico. It is read once at
// launch, before the catalogues load, so a new choice applies at the next launch.

#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <string>

class QCoreApplication;

namespace orvanta {

class SettingsStore;

enum class AppLanguage { system, italian, english };

namespace applanguage {

inline const QString settingsKey = QStringLiteral("languages");

// In this order.
const std::array<AppLanguage, 3>& allCases();
// "system", "it", "en".
QString rawValue(AppLanguage language);
std::optional<AppLanguage> fromRawValue(const QString& text);

// The stored choice: the first entry of a non-empty list of texts decides (beginning with "en":
// English, else with "it": Italian); anything else reads as Automatico.
AppLanguage current(const SettingsStore& settings);
// Stores the choice (Automatico removes the key); it applies at the next launch.
void apply(SettingsStore& settings, AppLanguage language);

// The choice in force since launch: the stored one at its first reading, never changed afterwards.
AppLanguage launchLanguage(const SettingsStore& settings);

// The language code the texts are looked up in: "it", "en", or "" for the desktop's.
std::string textLanguageCode(AppLanguage language);

// The locale of Qt's own parts (date pickers, spin boxes, file panels, standard buttons): the one the
// application's own texts and figures are formatted in, so a C or English system locale never shows
// English dates beside Italian texts. Read after the text language is set.
QLocale interfaceLocale();
// Makes it Qt's default locale and installs Qt's own translations for the language the texts speak.
// Answers whether those translations were found.
bool applyToQt(QCoreApplication& application);

} // namespace applanguage

} // namespace orvanta
