/*
 * Builds the closing alert of an import from its result, with the sentences taken from
 * importSummaryText. The caller still has to show it, and must not use the pointer once the box
 * has closed, since closing deletes it.
 */
#include "app/ui/import/import_summary.h"

#include "app/model/app_texts.h"
#include "app/ui/import/import_texts.h"

#include <QMessageBox>

namespace orvanta::ui {

QMessageBox* makeImportSummary(const ImportResult& result, QWidget* parent)
{
    auto* alert = new QMessageBox(parent);
    alert->setObjectName(QStringLiteral("importSummary"));
    alert->setWindowTitle(appText("Import completato"));
    alert->setTextFormat(Qt::PlainText);
    alert->setText(appText("Import completato"));
    alert->setInformativeText(importSummaryText(result));
    alert->setIcon(QMessageBox::Information);
    alert->setStandardButtons(QMessageBox::Ok);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    return alert;
}

} // namespace orvanta::ui
