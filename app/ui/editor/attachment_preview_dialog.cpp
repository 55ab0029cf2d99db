/*
 * Previews one attachment with a content widget chosen when the dialog is constructed. kindOf
 * sorts the file into a kind, the constructor calls the matching builder, and the widget it
 * returns fills the space above the Close button. The image, PDF and text builders read the file
 * there and then, so the work is done before the dialog appears and later changes to the file do
 * not show. Each builder copes with a file it cannot read by returning a widget with little or
 * nothing in it.
 */
#include "app/ui/editor/attachment_preview_dialog.h"

#include "app/model/app_texts.h"
#include "app/ui/editor/attachment_thumbnail.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/widgets/plain_text.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvanta::ui {

namespace {

QString pathText(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

// Serves as the dialog's size, as the limit for decoded pictures and as the base for the width of
// PDF pages.
const QSize previewSize(760, 560);

// Qt reads "[*]" in a window title as the place of the modified mark and drops it; doubled, it shows
// as written.
QString literalWindowTitle(QString title)
{
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace

// The order matters. The PDF test looks at the content, so a PDF with a misleading extension is
// still shown as pages. An image type that Qt has no reader for is not taken as an image and goes
// on to the text test, then to other.
AttachmentPreviewDialog::Kind AttachmentPreviewDialog::kindOf(const std::filesystem::path& file)
{
    if (AttachmentThumbnail::isPdf(file))
        return Kind::pdf;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(pathText(file));
    if (type.name().startsWith(QStringLiteral("image/")) && QImageReader(pathText(file)).canRead())
        return Kind::image;
    // inherits also accepts types derived from plain text, such as source code, not just
    // text/plain itself.
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::text;
    return Kind::other;
}

// kind_ and name_ are set before the body runs, and the builders rely on that: they use name_ as
// the accessible name.
AttachmentPreviewDialog::AttachmentPreviewDialog(
    const Attachment& attachment, const std::filesystem::path& file, QWidget* parent)
    : QDialog(parent)
    , kind_(kindOf(file))
    , name_(QString::fromStdString(attachment.originalName))
{
    setObjectName(QStringLiteral("attachmentPreview"));
    setWindowTitle(literalWindowTitle(name_));
    setWindowModality(Qt::WindowModal);
    // The dialog deletes itself once closed, so it has to be created with new and not be used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    QWidget* content = nullptr;
    switch (kind_) {
    case Kind::image:
        content = makeImage(file);
        break;
    case Kind::pdf:
        content = makePdf(file);
        break;
    case Kind::text:
        content = makeText(file);
        break;
    case Kind::other:
        content = makeOther(attachment, file);
        break;
    }
    content->setObjectName(QStringLiteral("previewContent"));
    column->addWidget(content, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(appText("Chiudi"));
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("closePreviewButton"));
    // A Close button has the reject role, so pressing it emits rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(kind_ == Kind::other ? QSize(420, 260) : previewSize);
}

QWidget* AttachmentPreviewDialog::makeImage(const std::filesystem::path& file)
{
    QImageReader reader(pathText(file));
    reader.setAutoTransform(true);
    // Asks for the dimensions without decoding the pixels. A 1520 by 560 picture is then decoded
    // at 760 by 280, while a 300 by 200 one keeps its size, since nothing is enlarged. If the
    // format cannot tell its size, no scaling is set.
    const QSize full = reader.size();
    // Read at most at the size shown (the reader's allocation limit stays in force).
    if (full.isValid() && (full.width() > previewSize.width() || full.height() > previewSize.height()))
        reader.setScaledSize(full.scaled(previewSize, Qt::KeepAspectRatio));
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap::fromImage(reader.read()));
    label->setAccessibleName(name_);
    auto* scroll = new QScrollArea;
    // The scroll area takes ownership of the label, which was made without a parent. Being
    // resizable, it stretches the label over the view, so the alignment centres a small picture.
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

QWidget* AttachmentPreviewDialog::makePdf(const std::filesystem::path& file)
{
    // The pages one under the other, each drawn at the width of the view.
    auto* pages = new QWidget;
    auto* column = new QVBoxLayout(pages);
    column->setSpacing(12);
    // Needed only while the pages are drawn: each one is copied into a pixmap, so the document can
    // go when the function returns.
    QPdfDocument document;
    if (document.load(pathText(file)) == QPdfDocument::Error::None) {
        const int width = previewSize.width() - 40;
        // Pages are all rendered up front, so the cap bounds the time and memory a long document
        // takes.
        for (int page = 0; page < std::min(document.pageCount(), maximumPdfPages); ++page) {
            const QSizeF points = document.pagePointSize(page);
            if (points.isEmpty())
                continue;
            // Fits the page into 720 by 2880. An A4 page of 595 by 842 points becomes about 720 by
            // 1019; a strip of 100 by 1000 meets the height limit first and becomes 288 by 2880.
            const QSize size = points.scaled(width, width * 4, Qt::KeepAspectRatio).toSize();
            auto* shown = new QLabel(pages);
            shown->setObjectName(QStringLiteral("pdfPage"));
            shown->setAlignment(Qt::AlignCenter);
            // The page is drawn over white, as parts a PDF leaves unpainted can come out
            // transparent.
            QImage paper(size, QImage::Format_RGB32);
            paper.fill(Qt::white);
            QPainter painter(&paper);
            painter.drawImage(0, 0, document.render(page, size));
            // Ends painting before the image is read for the pixmap.
            painter.end();
            shown->setPixmap(QPixmap::fromImage(paper));
            column->addWidget(shown);
        }
    }
    // Keeps a short document at the top. When loading fails, this is all the column holds.
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAccessibleName(name_);
    return scroll;
}

// A single read stops at textLimit bytes, so a huge file is never loaded whole. A file that cannot
// be opened gives an empty view.
QWidget* AttachmentPreviewDialog::makeText(const std::filesystem::path& file)
{
    QFile source(pathText(file));
    QString text;
    if (source.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(source.read(textLimit));
    auto* view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setPlainText(text);
    view->setAccessibleName(name_);
    return view;
}

QWidget* AttachmentPreviewDialog::makeOther(const Attachment& attachment, const std::filesystem::path& file)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = new AttachmentThumbnail(64, box);
    // Shows the type's icon straight away and queues a request for a picture, which replaces the
    // icon if one can be made.
    icon->setFile(file);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* name = new PlainLabel(QString::fromStdString(attachment.originalName), TextStyle::headline, box);
    name->setObjectName(QStringLiteral("previewName"));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    column->addWidget(name);
    auto* size = new SecondaryLabel(fmt::fileSize(attachment.byteCount), TextStyle::callout, box);
    size->setObjectName(QStringLiteral("previewSize"));
    size->setAlignment(Qt::AlignCenter);
    column->addWidget(size);
    return box;
}

} // namespace orvanta::ui
