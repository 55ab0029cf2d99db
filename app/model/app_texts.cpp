/*
 * Wraps the core's std::string lookups for Qt, naming the same domain each time and converting to
 * QString last, after any substitution. Separately, it loads Qt's own catalogue for the language
 * those lookups resolve to.
 */
#include "app/model/app_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orvanta {

QString appText(std::string_view italianKey)
{
    return QString::fromStdString(lookupText("orvanta", italianKey));
}

QString appText(std::string_view italianKey, std::initializer_list<TextArgument> arguments)
{
    return QString::fromStdString(substitute(lookupText("orvanta", italianKey), arguments));
}

QString appTextInContext(std::string_view context, std::string_view italianKey)
{
    return QString::fromStdString(lookupTextInContext("orvanta", context, italianKey));
}

QString appTextN(std::string_view singularKey, std::string_view pluralKey, long long count,
    std::initializer_list<TextArgument> arguments)
{
    // The count is used twice: to choose the form, then to fill in its value.
    return QString::fromStdString(
        substituteCounted(lookupTextN("orvanta", singularKey, pluralKey, count), count, arguments));
}

bool installQtTranslations(QCoreApplication& application)
{
    const QString language = QString::fromStdString(resolvedTextLanguage());
    // The application owns the translator as its parent, since installTranslator() takes no
    // ownership; a failed load deletes it at once, leaving no idle child.
    auto* translator = new QTranslator(&application);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLatin1String("qtbase_") + language, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace orvanta
