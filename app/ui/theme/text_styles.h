#pragma once
// The text styles the screens name, as fonts scaled from the application's font (body = the
// application's font size; the others keep the desktop's usual proportions to it).

#include <QFont>

namespace orvanta::ui {

enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    subheadline,
    body,
    callout,
    footnote,
    caption,
    caption2
};

QFont textStyleFont(TextStyle style);
QFont textStyleFont(TextStyle style, const QFont& base);

// The same font with digits of equal width (amounts in columns, dates, counters): unchanged when the
// font's digits are already of one width, else the desktop's fixed-width font at the same size.
QFont withMonospacedDigits(const QFont& font);
QFont withWeight(QFont font, QFont::Weight weight);

} // namespace orvanta::ui
