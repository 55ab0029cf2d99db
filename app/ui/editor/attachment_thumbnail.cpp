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
#include <deque>
#include <mutex>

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

// Thumbnails are made one at a time, in the order asked, by a single task of the background pool: a
// sheet with many pictures leaves the other cores, the main thread's among them, to painting it, and its
// first rows get their pictures first. A request whose view has moved on is skipped unread.
class AttachmentThumbnail::Queue {
public:
    struct Request {
        std::filesystem::path file;
        int side = 0;
        std::shared_ptr<const std::atomic<bool>> wanted;
        QPointer<AttachmentThumbnail> view;
    };

    // Never destroyed: the task may still be draining it while the program's statics go.
    static Queue& shared()
    {
        static auto* queue = new Queue;
        return *queue;
    }

    void add(Request request)
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(request));
        if (draining_)
            return;
        draining_ = true;
        startOn(backgroundPool(), [this] { drain(); });
    }

private:
    void drain()
    {
        for (;;) {
            Request next;
            {
                const std::lock_guard lock(mutex_);
                if (waiting_.empty()) {
                    draining_ = false;
                    return;
                }
                next = std::move(waiting_.front());
                waiting_.pop_front();
            }
            if (!next.wanted->load())
                continue;
            QImage image = makeThumbnail(next.file, next.side);
            if (image.isNull())
                continue;
            postTo(QCoreApplication::instance(),
                [view = std::move(next.view), file = std::move(next.file), image = std::move(image)] {
                    if (view)
                        view->applyThumbnail(file, image);
                });
        }
    }

    std::mutex mutex_;
    std::deque<Request> waiting_;
    bool draining_ = false;
};

AttachmentThumbnail::AttachmentThumbnail(qreal size, QWidget* parent)
    : QWidget(parent)
    , size_(size)
{
    markDecorative(this);
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
}

AttachmentThumbnail::~AttachmentThumbnail()
{
    wanted_->store(false);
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
    // The picture asked for the file shown before is no longer wanted.
    wanted_->store(false);
    wanted_ = std::make_shared<std::atomic<bool>>(true);
    if (!file)
        return;
    Queue::shared().add({*file, static_cast<int>(std::ceil(size_)) * scale, wanted_, this});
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
