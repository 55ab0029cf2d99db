/*
 * Shows names that may be too long for their row and puts the whole name in the tooltip while it
 * is cut. NameLabel works out its text again from name_ when its name, width or font changes; its
 * width hints are measured from name_ too, so a shortened text does not shrink the width it asks
 * for. For a CategoryLabel, a helper object owned by the label watches its resizes and sets the
 * tooltip alone.
 */
#include "app/ui/organisation/name_label.h"

#include "app/ui/movements/category_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

// Follows the label's width, which the row's layout sets.
class ElidedCategoryTip : public QObject {
public:
    explicit ElidedCategoryTip(CategoryLabel* label)
        : QObject(label)
        , label_(label)
    {
        setObjectName(QStringLiteral("elidedCategoryTip"));
        label->installEventFilter(this);
    }

    // A width below the hint counts as elided: 90 against a hint of 120 sets the name as tooltip,
    // 120 against 120 clears it.
    void update()
    {
        const bool elided = label_->width() < label_->sizeHint().width();
        setPlainToolTip(label_, elided ? label_->look().name : QString());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Resize)
            update();
        return QObject::eventFilter(watched, event);
    }

private:
    CategoryLabel* label_;
};

} // namespace

void tipElidedCategoryName(CategoryLabel* label)
{
    // One helper per label: a later call finds the first by its object name and refreshes it
    // instead of installing a second event filter.
    auto* tip = label->findChild<ElidedCategoryTip*>(QStringLiteral("elidedCategoryTip"), Qt::FindDirectChildrenOnly);
    if (!tip)
        tip = new ElidedCategoryTip(label);
    tip->update();
}

NameLabel::NameLabel(QWidget* parent)
    : PlainLabel({}, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void NameLabel::setName(const QString& name)
{
    // One line: a line break typed into a name reads as a space.
    QString oneLine = name;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Compared after the replacement, because name_ holds the one-line form.
    if (oneLine == name_)
        return;
    name_ = oneLine;
    setAccessibleName(name_);
    updateGeometry();
    elide();
}

QSize NameLabel::sizeHint() const
{
    // Rounded up: a width rounded down would elide the whole name by a fraction of a pixel.
    const auto whole = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(name_)));
    const QMargins margins = contentsMargins();
    return {whole + margins.left() + margins.right() + 2 * margin(),
        PlainLabel::sizeHint().height()};
}

QSize NameLabel::minimumSizeHint() const
{
    // Room for a letter or two and the ellipsis.
    const QFontMetrics metrics(font());
    // A name narrower than this sample asks for no more than its own width.
    const int least = std::min(metrics.horizontalAdvance(name_), metrics.horizontalAdvance(QStringLiteral("Mm…")));
    const QMargins margins = contentsMargins();
    return {least + margins.left() + margins.right() + 2 * margin(), PlainLabel::minimumSizeHint().height()};
}

void NameLabel::resizeEvent(QResizeEvent* event)
{
    PlainLabel::resizeEvent(event);
    elide();
}

void NameLabel::changeEvent(QEvent* event)
{
    PlainLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void NameLabel::elide()
{
    const int room = contentsRect().width() - 2 * margin();
    const QFontMetricsF metrics(font());
    const QString shown
        = metrics.horizontalAdvance(name_) <= room ? name_ : metrics.elidedText(name_, Qt::ElideRight, std::max(room, 0));
    // A new text can bring on another layout and resize, and so another call here; an unchanged
    // one is not set again.
    if (shown != text())
        setText(shown);
    setPlainToolTip(this, shown == name_ ? QString() : name_);
}

} // namespace orvanta::ui
