/*
 * Turns the stored language setting into the language of the texts and the locale of Qt. current()
 * reads the settings afresh on each call, while launchLanguage() keeps its first answer, so a
 * choice stored later by apply() leaves the running interface alone. interfaceLocale() takes its
 * locale from the formatting code, not from the setting.
 */
#include "app/model/app_language.h"

#include "app/model/app_texts.h"
#include "app/model/settings_store.h"
#include "core/formatting.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace orvanta::applanguage {

const std::array<AppLanguage, 3>& allCases()
{
    static const std::array<AppLanguage, 3> cases {AppLanguage::system, AppLanguage::italian, AppLanguage::english};
    return cases;
}

QString rawValue(AppLanguage language)
{
    switch (language) {
    case AppLanguage::italian:
        return QStringLiteral("it");
    case AppLanguage::english:
        return QStringLiteral("en");
    case AppLanguage::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<AppLanguage> fromRawValue(const QString& text)
{
    for (const AppLanguage language : allCases())
        if (rawValue(language) == text)
            return language;
    return std::nullopt;
}

AppLanguage current(const SettingsStore& settings)
{
    const std::optional<QJsonValue> stored = settings.jsonValue(settingsKey);
    if (!stored || !stored->isArray())
        return AppLanguage::system;
    const QJsonArray list = stored->toArray();
    if (list.isEmpty())
        return AppLanguage::system;
    // One entry that is not a string rejects the whole list: ["it", 5] reads as system.
    for (const QJsonValue& entry : list)
        if (!entry.isString())
            return AppLanguage::system;
    const QString first = list.first().toString();
    // A prefix is enough, so "en-GB" gives English; the match is case-sensitive, and "EN" gives
    // system.
    if (first.startsWith(QLatin1String("en")))
        return AppLanguage::english;
    if (first.startsWith(QLatin1String("it")))
        return AppLanguage::italian;
    return AppLanguage::system;
}

void apply(SettingsStore& settings, AppLanguage language)
{
    if (language == AppLanguage::system) {
        settings.remove(settingsKey);
        return;
    }
    // Wrapped in an array because current() reads a bare string as system.
    settings.setJsonValue(settingsKey, QJsonArray {rawValue(language)});
}

AppLanguage launchLanguage(const SettingsStore& settings)
{
    // Initialised by the first call alone; later calls ignore their argument, so that first call
    // has to come before any apply().
    static const AppLanguage atLaunch = current(settings);
    return atLaunch;
}

std::string textLanguageCode(AppLanguage language)
{
    switch (language) {
    case AppLanguage::italian:
        return "it";
    case AppLanguage::english:
        return "en";
    case AppLanguage::system:
        break;
    }
    return {};
}

QLocale interfaceLocale()
{
    return QLocale(QString::fromStdString(format::currentLocale()));
}

bool applyToQt(QCoreApplication& application)
{
    QLocale::setDefault(interfaceLocale());
    return installQtTranslations(application);
}

} // namespace orvanta::applanguage
