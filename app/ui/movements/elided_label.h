#pragma once
// One line of plain text from the book or the user (a name, a file name), in the secondary text colour,
// that fits any width: cut with an ellipsis where the room ends, whole in its tooltip and for screen
// readers.

#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

class ElidedLabel : public SecondaryLabel {
    Q_OBJECT
public:
    ElidedLabel(
        const QString& text, TextStyle style, Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString full_;
    Qt::TextElideMode mode_;
};

} // namespace orvanta::ui
