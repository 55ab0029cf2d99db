/*
 * Lays out the prompt once, in the constructor, as a column of title, explanation, field and
 * buttons, and turns the button box's accepted and rejected signals into the dialog's result. The
 * field holds the only copy of the text, so a caller reads name() after either outcome, while the
 * dialog still exists.
 */
#include "app/ui/search/search_name_dialog.h"

#include "app/model/app_texts.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanta::ui {

SearchNameDialog::SearchNameDialog(const QString& name, QWidget* parent)
    : QDialog(parent)
    , field_(new QLineEdit)
{
    setObjectName(QStringLiteral("searchNameDialog"));
    setWindowTitle(appText("Salva la ricerca"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(360);

    auto* title = new PlainLabel(appText("Salva la ricerca"), TextStyle::headline);
    auto* message = new SecondaryLabel(
        appText("Comparirà nella barra laterale. I periodi come «Quest'anno» restano sempre aggiornati."),
        TextStyle::callout);
    message->setWordWrap(true);
    field_->setObjectName(QStringLiteral("searchNameField"));
    field_->setPlaceholderText(appText("Nome"));
    field_->setAccessibleName(appText("Nome"));
    field_->setText(name);

    auto* buttons = new QDialogButtonBox;
    cancel_ = buttons->addButton(appText("Annulla"), QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    // Without auto-default this button never becomes the default by taking focus, so Enter goes on
    // pressing the save button.
    cancel_->setAutoDefault(false);
    save_ = buttons->addButton(appText("Salva"), QDialogButtonBox::AcceptRole);
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The widgets so far have no parent; adding them to this layout makes the dialog their owner.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 14);
    column->setSpacing(10);
    column->addWidget(title);
    column->addWidget(message);
    column->addWidget(field_);
    column->addSpacing(6);
    column->addWidget(buttons);
    field_->setFocus();
    // Typing at once replaces the earlier name, while an arrow key keeps it for editing.
    field_->selectAll();
}

QString SearchNameDialog::name() const
{
    // Returned as typed, neither trimmed nor checked: it can be empty or only spaces.
    return field_->text();
}

void SearchNameDialog::paintEvent(QPaintEvent*)
{
    const ThemePalette& palette = themePalette();
    if (!palette.isCustom)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowBackground.color());
}

} // namespace orvanta::ui
