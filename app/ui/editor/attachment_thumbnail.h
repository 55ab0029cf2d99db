#pragma once
// The square picture of an attached file: its thumbnail once made, meanwhile the file type's icon, and
// the "doc" symbol when neither exists (no stored copy, no icon for the type). Thumbnails are made off
// the main thread, at the size drawn (two pixels a point), and applied only while the view still shows
// the file they were made for. A file is only ever read, never run.

#include <QImage>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

namespace orvanta::ui {

class AttachmentThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 4;
    static constexpr int scale = 2;

    AttachmentThumbnail(qreal size, QWidget* parent = nullptr);
    ~AttachmentThumbnail() override;

    // A new file starts a new thumbnail; the same file keeps the one it has.
    void setFile(const std::optional<std::filesystem::path>& file);
    const std::optional<std::filesystem::path>& file() const { return file_; }
    const QImage& thumbnail() const { return thumbnail_; }
    // What is drawn now: "thumbnail", "icon" or "doc".
    QString shownContent() const;

    // The thumbnail of a file at `side` pixels: an image read scaled down as it is decoded, or the first
    // page of a PDF; a null image when the file has none. Safe on any thread.
    static QImage makeThumbnail(const std::filesystem::path& file, int side);
    // Whether the file begins as a PDF document does (its name is not trusted for it).
    static bool isPdf(const std::filesystem::path& file);

    QSize sizeHint() const override;

Q_SIGNALS:
    void thumbnailChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Queue;
    void applyThumbnail(const std::filesystem::path& file, const QImage& image);

    qreal size_;
    // Cleared once the picture asked for is no longer wanted (another file, the view gone).
    std::shared_ptr<std::atomic<bool>> wanted_ = std::make_shared<std::atomic<bool>>(false);
    std::optional<std::filesystem::path> file_;
    QImage thumbnail_;
    QIcon icon_;
};

} // namespace orvanta::ui
