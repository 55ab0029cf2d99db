/*
 * Wraps a placeholder page in a dialog, where the page takes all the spare height above a single
 * closing button.
 */
#include "app/ui/shell/placeholder_dialog.h"

#include "app/model/app_texts.h"
#include "app/ui/shell/placeholder_page.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

PlaceholderDialog::PlaceholderDialog(const QString& title, const QString& symbol, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("placeholderDialog"));
    setWindowTitle(title);
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new PlaceholderPage(title, symbol, this), 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(appText("Chiudi"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closePlaceholder"));
    close->setAccessibleName(close->text());
    close->setDefault(true);
    // The button has the reject role, so pressing it ends the dialog with the result Rejected, as
    // Escape does; being the default button, it answers Enter too.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(480, 360);
}

} // namespace orvanta::ui
