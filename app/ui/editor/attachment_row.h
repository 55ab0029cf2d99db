#pragma once
// One attachment in the editor: its thumbnail, its name (one line, shortened in the middle) over its
// size, then "Anteprima" and "Rimuovi". A double click anywhere on the row asks for the preview too.
// The name is the user's own text, shown plain.

#include "core/attachment.h"

#include <QWidget>
#include <filesystem>
#include <optional>

class QToolButton;

namespace orvanta::ui {

class AttachmentThumbnail;
class PlainLabel;
class SecondaryLabel;

class AttachmentRow : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal thumbnailSize = 32;

    AttachmentRow(const Attachment& attachment, std::optional<std::filesystem::path> file, QWidget* parent = nullptr);

    const Attachment& attachment() const { return attachment_; }
    AttachmentThumbnail* thumbnail() const { return thumbnail_; }
    // The name as drawn now (shortened to the room it has).
    QString shownName() const;
    QString shownSize() const;

Q_SIGNALS:
    void previewRequested();
    void removeRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideName();

    Attachment attachment_;
    AttachmentThumbnail* thumbnail_;
    PlainLabel* name_;
    SecondaryLabel* size_;
};

} // namespace orvanta::ui
