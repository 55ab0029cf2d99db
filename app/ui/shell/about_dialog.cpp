/*
 * Fills a standard message box with the version, a short description and the icon licence.
 */
#include "app/ui/shell/about_dialog.h"

#include "app/model/app_texts.h"

#include <QApplication>

namespace orvanta::ui {

AboutDialog::AboutDialog(const QString& version, QWidget* parent)
    : QMessageBox(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(appText("Informazioni su Orvanta"));
    // Under the default AutoText, a version that looked like markup would be rendered as rich
    // text.
    setTextFormat(Qt::PlainText);
    setText(appText("Orvanta %@", {textArg(version)}));
    setInformativeText(appText("Il libro dei conti di casa.\n\nIcone: Phosphor Icons, licenza MIT, © Phosphor Icons."));
    setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    setStandardButtons(QMessageBox::Ok);
}

} // namespace orvanta::ui
