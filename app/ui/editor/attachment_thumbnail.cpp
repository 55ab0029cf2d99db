#include "app/ui/editor/attachment_thumbnail.h"

#include "app/model/thread_handoff.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/decorative_accessible.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <cmath>

namespace orvanta::ui {

namespace {

QString pathText(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

// The type's icon from the desktop's icon theme, by the name alone (the file is not read for it).
QIcon typeIcon(const std::filesystem::path& file)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(pathText(file), QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

} // namespace

AttachmentThumbnail::AttachmentThumbnail(qreal size, QWidget* parent)
    : QWidget(parent)
    , size_(size)
{
    markDecorative(this);
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
}

QSize AttachmentThumbnail::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

QString AttachmentThumbnail::shownContent() const
{
    if (!thumbnail_.isNull())
        return QStringLiteral("thumbnail");
    return icon_.isNull() ? QStringLiteral("doc") : QStringLiteral("icon");
}

void AttachmentThumbnail::setFile(const std::optional<std::filesystem::path>& file)
{
    if (file == file_)
        return;
    file_ = file;
    thumbnail_ = QImage();
    icon_ = file ? typeIcon(*file) : QIcon();
    update();
    if (!file)
        return;
    const int side = static_cast<int>(std::ceil(size_)) * scale;
    QPointer<AttachmentThumbnail> self = this;
    startOn(backgroundPool(), [self, file = *file, side] {
        QImage image = makeThumbnail(file, side);
        if (image.isNull())
            return;
        postTo(QCoreApplication::instance(), [self, file, image = std::move(image)] {
            if (self)
                self->applyThumbnail(file, image);
        });
    });
}

void AttachmentThumbnail::applyThumbnail(const std::filesystem::path& file, const QImage& image)
{
    // A thumbnail of a file the view no longer shows is dropped.
    if (file_ != file)
        return;
    thumbnail_ = image;
    update();
    Q_EMIT thumbnailChanged();
}

QImage AttachmentThumbnail::makeThumbnail(const std::filesystem::path& file, int side)
{
    const QString path = pathText(file);
    if (isPdf(file)) {
        QPdfDocument document;
        if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
            return {};
        const QSizeF page = document.pagePointSize(0);
        if (page.isEmpty())
            return {};
        const QSize target = page.scaled(side, side, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
        // Pages are paper: what the document leaves transparent is white.
        QImage paper(target, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        painter.drawImage(0, 0, document.render(0, target));
        return paper;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid())
        return {};
    // Decoded straight at the small size: the full picture is never held, and the reader's allocation
    // limit stays in force.
    reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    return image;
}

bool AttachmentThumbnail::isPdf(const std::filesystem::path& file)
{
    QFile source(pathText(file));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // The header may follow a little leading junk, as readers allow.
    return source.read(1024).contains("%PDF-");
}

void AttachmentThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, size_, size_);
    if (!thumbnail_.isNull()) {
        painter.setClipPath(roundedRectPath(square, cornerRadius));
        const QSizeF shown = QSizeF(thumbnail_.size()).scaled(square.size(), Qt::KeepAspectRatio);
        const QRectF target(square.center().x() - shown.width() / 2, square.center().y() - shown.height() / 2,
            shown.width(), shown.height());
        painter.drawImage(target, thumbnail_);
        // A white page keeps its edge on a white card.
        painter.setClipping(false);
        strokeInside(painter, target, cornerRadius, themePalette().separator.color(), 1);
        return;
    }
    if (!icon_.isNull()) {
        icon_.paint(&painter, square.toRect());
        return;
    }
    const qreal side = icons::symbolBox(size_ * 0.6);
    icons::paintSymbol(painter, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side),
        u"doc", secondaryTextColor());
}

} // namespace orvanta::ui
