#pragma once
// One line of plain text that elides at its end when the layout gives it less than its width, instead
// of widening the card it stands in. The whole text stays in the tooltip (while elided) and in the
// accessible name, so nothing is lost to a reader.

#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

class ElidedLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(TextStyle style, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    bool isElided() const { return text() != full_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_;
};

} // namespace orvanta::ui
