#pragma once
// A name on one line that gives way when room is short: narrower than its text, it draws the text cut
// with "…", and its tooltip then holds the whole text. text() and the accessible name hold the whole
// text (unless a screen names the label itself), so a screen reader reads it in full. Plain text; line
// breaks show as spaces.

#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

class ElidedLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, TextStyle style = TextStyle::body, QWidget* parent = nullptr);

    // Hides QLabel::setText: the tooltip follows the text.
    void setText(const QString& text);
    // In the theme's secondary text colour, as SecondaryLabel, following theme changes.
    void setSecondary(bool secondary);
    // Where the text is cut: the end by default; the middle keeps a file name's extension.
    void setElideMode(Qt::TextElideMode mode);
    // The text as drawn at the current width.
    QString shownText() const;
    bool isElided() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString oneLine() const;
    void updateToolTip();
    void applyColor();

    bool secondary_ = false;
    Qt::TextElideMode mode_ = Qt::ElideRight;
};

} // namespace orvanta::ui
