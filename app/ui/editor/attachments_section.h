#pragma once
// The rows of the editor's "Allegati" section: one row per attachment of the draft, in order, kept by
// the attachment's id (a row stays, with its thumbnail, while its attachment does); the last failure
// under them; then "Aggiungi allegato…" (disabled without an attachment store) and the drop hint.
// While files are dragged over the sheet the section is tinted with the accent at 12 %.

#include "core/attachment.h"

#include <QWidget>
#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AttachmentRow;
class GroupedFormSection;
class RowList;
class SecondaryLabel;

class AttachmentsSection : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal dropTintOpacity = 0.12;

    // Puts itself into `section` as its one row.
    AttachmentsSection(LedgerViewModel& model, GroupedFormSection* section);

    void showAttachments(const std::vector<Attachment>& attachments, const std::optional<QString>& error);
    void setDropTargeted(bool targeted);
    bool isDropTargeted() const { return dropTargeted_; }
    // The tint behind the rows now; none without a drag.
    std::optional<QColor> tint() const;

    const std::vector<AttachmentRow*>& rows() const { return rows_; }
    QString shownError() const;
    QPushButton* addButton() const { return add_; }

Q_SIGNALS:
    void addRequested();
    void previewRequested(const Uuid& id);
    void removeRequested(const Uuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeRows(const std::vector<Attachment>& attachments);

    LedgerViewModel& model_;
    QVBoxLayout* list_;
    std::vector<AttachmentRow*> rows_;
    QWidget* errorRow_;
    SecondaryLabel* error_;
    QPushButton* add_;
    RowList* rowList_ = nullptr;
    bool dropTargeted_ = false;
};

} // namespace orvanta::ui
