/*
 * Lays out one attachment as a row and turns clicks into signals; it opens and removes nothing
 * itself, leaving that to whoever is connected. The full name stays in the stored attachment,
 * while the label holds a version cut to its width. Each resize cuts the name afresh, so the
 * visible text follows the row, and the tooltip and accessible name keep the whole of it.
 */
#include "app/ui/editor/attachment_row.h"

#include "app/model/app_texts.h"
#include "app/ui/editor/attachment_thumbnail.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/widgets/plain_text.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

// name is what assistive tools read and tip is what the pointer shows; they differ because the tip
// can leave out the file.
QToolButton* symbolButton(
    const QString& symbol, const QString& name, const QString& tip, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(icons::symbolIcon(symbol));
    button->setIconSize(QSize(18, 18));
    button->setAccessibleName(name);
    setPlainToolTip(button, tip);
    // A tool button takes focus only by Tab unless told otherwise; this lets a click focus it too.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

AttachmentRow::AttachmentRow(const Attachment& attachment, std::optional<std::filesystem::path> file, QWidget* parent)
    : QWidget(parent)
    , attachment_(attachment)
    , thumbnail_(new AttachmentThumbnail(thumbnailSize, this))
    , name_(new PlainLabel(QString(), this))
    , size_(new SecondaryLabel(fmt::fileSize(attachment.byteCount), TextStyle::caption, this))
{
    setObjectName(QStringLiteral("attachment-") + QString::fromStdString(attachment.id.toString()));
    const QString name = QString::fromStdString(attachment.originalName);
    setAccessibleName(name);
    name_->setObjectName(QStringLiteral("attachmentName"));
    name_->setAccessibleName(name);
    setPlainToolTip(name_, name);
    // Without this, a long name's own width would become the least width of the row. Ignored lets
    // the layout decide, and the minimum of 40 keeps a little of the name in view.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name_->setMinimumWidth(40);
    size_->setObjectName(QStringLiteral("attachmentSize"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(thumbnail_, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(name_);
    column->addWidget(size_);
    row->addLayout(column, 1);
    // Each button names its file, as a reader lists buttons out of their rows.
    QToolButton* preview = symbolButton(QStringLiteral("eye"), appText("Anteprima «%@»", {textArg(name)}),
        appText("Anteprima"), QStringLiteral("previewButton"), this);
    QToolButton* remove = symbolButton(QStringLiteral("minus.circle"), appText("Rimuovi «%@»", {textArg(name)}),
        appText("Rimuovi l'allegato"), QStringLiteral("removeButton"), this);
    row->addWidget(preview, 0, Qt::AlignVCenter);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    connect(preview, &QToolButton::clicked, this, &AttachmentRow::previewRequested);
    connect(remove, &QToolButton::clicked, this, &AttachmentRow::removeRequested);

    // With no file, the thumbnail queues no work and paints its document symbol.
    thumbnail_->setFile(file);
    // Cut to the room the row gives it once laid out (resizeEvent); until then it is whole.
    name_->setText(name);
}

QString AttachmentRow::shownName() const
{
    return name_->text();
}

QString AttachmentRow::shownSize() const
{
    return size_->text();
}

void AttachmentRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the left button asks for the preview; other buttons get the default handling.
    if (event->button() == Qt::LeftButton) {
        Q_EMIT previewRequested();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void AttachmentRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout has already placed the children when this handler runs, so the label's width is
    // the new one.
    elideName();
}

void AttachmentRow::elideName()
{
    // Starts from the stored name, not the label's text: once cut, the text could not grow back
    // when the row widens.
    const QString name = QString::fromStdString(attachment_.originalName);
    // The floor matches the label's minimum width: a width of 25 counts as 40, one of 180 stays
    // 180. Cutting in the middle keeps the end of the name, and so a short extension, readable.
    const int room = std::max(name_->width(), 40);
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
}

} // namespace orvanta::ui
