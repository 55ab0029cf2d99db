/*
 * Builds the button box of a sheet, wires its reject role to the dialog and returns the box with
 * both buttons.
 */
#include "app/ui/widgets/sheet_buttons.h"

#include "app/model/app_texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace orvanta::ui {

SheetButtons makeSheetButtons(QDialog* sheet, const QString& confirmText)
{
    // Created without a parent: the caller takes it over by putting it in a layout, while the
    // buttons belong to the box.
    auto* box = new QDialogButtonBox;
    QPushButton* cancel = box->addButton(appText("Annulla"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Return always means the confirmation, wherever the focus is.
    cancel->setAutoDefault(false);
    QPushButton* confirm = box->addButton(confirmText, QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    return {box, cancel, confirm};
}

} // namespace orvanta::ui
