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

// A QString as an argument of appText.
inline TextArgument textArg(const QString& text)
{
    return text.toStdString();
}

// Installs Qt's own translations (standard dialog buttons, file dialogs, context menus) for the
// language the application's texts resolved to; Italian or English. Answers whether one was found.
bool installQtTranslations(QCoreApplication& application);

} // namespace orvanta
