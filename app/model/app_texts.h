#pragma once
// The application's texts: Italian keys looked up in the gettext domain "orvanta" (English values in
// resources/po/orvanta/en/), with %@ / %lld substituted after the lookup. A missing catalogue or key
// gives the Italian key itself.

#include "core/core_texts.h"

#include <QString>
#include <initializer_list>
#include <string_view>

class QCoreApplication;

namespace orvanta {

// The translation of an Italian key.
QString appText(std::string_view italianKey);
// appText + substitute ("%@" takes a text, "%lld" an integer, in order).
QString appText(std::string_view italianKey, std::initializer_list<TextArgument> arguments);

// The translation of a key under a context, for an Italian text that stands for two things.
QString appTextInContext(std::string_view context, std::string_view italianKey);

// A counted text (core_texts.h, lookupTextN): the form for the count, the count grouped the
// language's way as the first value, the other arguments after it.
QString appTextN(std::string_view singularKey, std::string_view pluralKey, long long count,
    std::initializer_list<TextArgument> arguments = {});

// A count as an argument of a text that does not change with it ("Categorie: %lld"): grouped.
inline TextArgument countArg(long long count)
{
    return countText(count);
}

// A QString as an argument of appText.
inline TextArgument textArg(const QString& text)
{
    return text.toStdString();
}

// Installs Qt's own translations (standard dialog buttons, file dialogs, context menus) for the
// language the application's texts resolved to; Italian or English. Answers whether one was found.
bool installQtTranslations(QCoreApplication& application);

} // namespace orvanta
