#pragma once
// Texts from a book, a file or the user are shown as plain text, never read as markup. These helpers
// make that the default: labels fixed to Qt::PlainText and tooltips escaped.

#include "app/ui/theme/text_styles.h"

#include <QColor>
#include <QLabel>
#include <QString>
#include <array>

namespace orvanta::ui {

class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(const QString& text = {}, QWidget* parent = nullptr);
    PlainLabel(const QString& text, TextStyle style, QWidget* parent = nullptr);

    // A wrapped label's height is asked at the same few widths many times in one layout pass, and QLabel
    // lays its text out anew for each; the last answers are kept for as long as the text and font hold.
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct HeightForWidth {
        int width = -1;
        int height = 0;
        int margin = 0;
        int indent = 0;
        QMargins contents;
        QString text;
    };
    mutable std::array<HeightForWidth, 4> heights_;
    mutable std::size_t nextHeight_ = 0;
};

// A plain label in the secondary text colour of the theme in force (notes, captions, subtitles); it
// follows theme changes.
class SecondaryLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit SecondaryLabel(const QString& text = {}, TextStyle style = TextStyle::body, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();
};

// Sets the accessible name unless it already is `name`: Qt sends a screen reader an event for every
// setAccessibleName, equal or not, and a refresh re-sets the same names over and over.
void setAccessibleNameOnChange(QWidget* widget, const QString& name);

// Gives the widget's text this colour unless it already has it: a refresh sets the same figures in the
// same colours over and over, and each new palette repolishes the widget.
void setTextColorOnChange(QWidget* widget, const QColor& color);

// Sets a tooltip that shows `text` literally, whatever characters it holds, and makes `text` itself
// (never the tooltip's markup) the accessible description screen readers hear. A description the
// widget was given by other means is kept; empty text clears what this set.
void setPlainToolTip(QWidget* widget, const QString& text);
// The tooltip form of `text` (escaped, so Qt never reads it as markup). Where a tooltip is set as
// such, on a widget, use setPlainToolTip: a bare tooltip reaches screen readers with its markup.
QString plainToolTip(const QString& text);

} // namespace orvanta::ui
