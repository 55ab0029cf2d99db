/*
 * Fits a folder path into the label's width on one or two lines. path_ keeps the whole path, while
 * the label's text holds the fitted form, which may contain a line break and ellipses. Setting a
 * path or resizing the label calls refit, which computes that form anew from path_ and never from
 * the shown text.
 */
#include "app/ui/settings/folder_path_label.h"

#include "app/ui/widgets/plain_text.h"

#include <QFontMetrics>

namespace orvanta::ui {

namespace {

// How many leading characters of `text` fit in `width`.
qsizetype fittingPrefix(const QString& text, const QFontMetrics& metrics, int width)
{
    // Binary search in which the first `low` characters are known to fit; 0 means that not even
    // one does. The middle is rounded up so that the loop ends: with low 3 and high 4, rounding
    // down would try 3 forever.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

FolderPathLabel::FolderPathLabel(QWidget* parent)
    : PlainLabel({}, parent)
{
    setObjectName(QStringLiteral("backupFolderPath"));
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void FolderPathLabel::setPath(const QString& path)
{
    path_ = path;
    setAccessibleName(path);
    setPlainToolTip(this, path);
    refit();
}

QString FolderPathLabel::fitted(const QString& path, const QFontMetrics& metrics, int width)
{
    // A label not yet laid out may have no width; the path then stays whole until a resize.
    if (width <= 0 || metrics.horizontalAdvance(path) <= width)
        return path;
    // Two lines' worth, shortened in the middle, then broken where the first line is full.
    const QString shortened = metrics.elidedText(path, Qt::ElideMiddle, 2 * width - metrics.averageCharWidth());
    qsizetype split = fittingPrefix(shortened, metrics, width);
    // Prefer a break after a slash near the end of the first line.
    const qsizetype slash = shortened.lastIndexOf(QLatin1Char('/'), split - 1);
    // With split at 30, a slash at index 24 lies beyond 20, so the first line ends after it, at
    // 25, provided the rest fits on the second line.
    if (slash > split * 2 / 3 && metrics.horizontalAdvance(shortened.mid(slash + 1)) <= width)
        split = slash + 1;
    QString second = shortened.mid(split);
    // The first line may end a little short of the width, which leaves the second too long even
    // though the total was limited.
    if (metrics.horizontalAdvance(second) > width)
        second = metrics.elidedText(second, Qt::ElideMiddle, width);
    return shortened.left(split) + QLatin1Char('\n') + second;
}

// The height depends on whether the text has one line or two, which is why refit calls
// updateGeometry after a change.
QSize FolderPathLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int lines = text().contains(QLatin1Char('\n')) ? 2 : 1;
    return {metrics.averageCharWidth() * 20, metrics.lineSpacing() * lines + 2};
}

QSize FolderPathLabel::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 10, sizeHint().height()};
}

void FolderPathLabel::resizeEvent(QResizeEvent* event)
{
    PlainLabel::resizeEvent(event);
    refit();
}

void FolderPathLabel::refit()
{
    const QString shown = fitted(path_, fontMetrics(), contentsRect().width());
    // Stops the cycle of new text, new layout, resize and refit as soon as the text stays the
    // same.
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
}

} // namespace orvanta::ui
