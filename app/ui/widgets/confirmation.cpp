/*
 * Puts a yes-or-no question in a message box and reports the outcome through two callbacks.
 * openConfirmation fills in the texts, adds the two buttons, connects the finished signal and
 * opens the box without blocking, so the caller goes on while the question is still up.
 */
#include "app/ui/widgets/confirmation.h"

#include "app/model/app_texts.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/destructive_button.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace orvanta::ui {

namespace {

// The question stands out above its consequences. The box sets no format on the label of its
// informative text, which would then read markup as rich text; that label exists once the text is set.
void styleTexts(QMessageBox& box)
{
    // QMessageBox offers no accessor for its labels, so they are looked up by the object names Qt
    // gives them; a label that is not found is left unstyled and the box still opens.
    if (auto* title = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        title->setFont(withWeight(title->font(), QFont::Bold));
    if (auto* message = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        message->setTextFormat(Qt::PlainText);
}

} // namespace

QMessageBox* openConfirmation(
    QWidget* parent, const Confirmation& confirmation, std::function<void()> onConfirm, std::function<void()> onClosed)
{
    auto* box = new QMessageBox(parent);
    box->setObjectName(confirmation.objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(confirmation.title);
    box->setAccessibleName(confirmation.title);
    // With an empty message the informative label is never created, and styleTexts then skips it.
    if (!confirmation.message.isEmpty()) {
        box->setInformativeText(confirmation.message);
        box->setAccessibleDescription(confirmation.message);
    }

    styleTexts(*box);

    QPushButton* destructive = box->addButton(confirmation.destructiveText, QMessageBox::DestructiveRole);
    destructive->setObjectName(QStringLiteral("confirm"));
    markDestructive(destructive);
    QPushButton* cancel = box->addButton(appText("Annulla"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);

    // The lambda owns both callbacks, so they outlive this call. WA_DeleteOnClose deletes through
    // deleteLater, so the box and its button still exist when finished arrives.
    QObject::connect(box, &QMessageBox::finished, box,
        [box, destructive, onConfirm = std::move(onConfirm), onClosed = std::move(onClosed)] {
            // Escape and the window's close button count as a click on the escape button, so
            // comparing with the destructive button leaves them out.
            if (box->clickedButton() == destructive && onConfirm)
                onConfirm();
            if (onClosed)
                onClosed();
        });
    box->open();
    return box;
}

} // namespace orvanta::ui
