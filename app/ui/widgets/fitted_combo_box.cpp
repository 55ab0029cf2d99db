/*
 * Measures every choice to find the picker's width and keeps the result until something it depends
 * on changes. sizeHint first makes sure the current model is being watched; the model's signals
 * and font or style changes then go through choicesChanged, which drops the kept hint and has the
 * layout ask again.
 */
#include "app/ui/widgets/fitted_combo_box.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

FittedComboBox::FittedComboBox(QWidget* parent)
    : QComboBox(parent)
{
    watchModel();
}

void FittedComboBox::watchModel() const
{
    // sizeHint calls this each time; without the check, every call would add another set of
    // connections.
    if (watched_ == model())
        return;
    if (watched_)
        disconnect(watched_, nullptr, this, nullptr);
    watched_ = model();
    hint_ = QSize();
    if (!watched_)
        return;
    const auto changed = [this] { choicesChanged(); };
    connect(watched_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(watched_, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(watched_, &QAbstractItemModel::dataChanged, this, changed);
    connect(watched_, &QAbstractItemModel::modelReset, this, changed);
    connect(watched_, &QAbstractItemModel::layoutChanged, this, changed);
}

void FittedComboBox::choicesChanged() const
{
    // A default QSize is invalid, which marks the hint as not yet measured.
    hint_ = QSize();
    const_cast<FittedComboBox*>(this)->updateGeometry();
}

QSize FittedComboBox::sizeHint() const
{
    // A model set after construction is followed from the first question after it.
    watchModel();
    if (hint_.isValid())
        return hint_;
    const QFontMetrics metrics = fontMetrics();
    const QSize icon = iconSize();
    const int choices = count();
    bool withIcon = false;
    // An empty picker still gets a width of seven "x" characters.
    int width = choices == 0 ? 7 * metrics.horizontalAdvance(QLatin1Char('x')) : 0;
    for (int index = 0; index < choices; ++index) {
        int wanted = metrics.boundingRect(itemText(index)).width();
        if (!itemIcon(index).isNull()) {
            withIcon = true;
            wanted += icon.width() + 4;
        }
        // The widest choice wins, icon included: a text of 80 with a 16-pixel icon needs 100, so a
        // plain text of 95 does not widen it.
        width = std::max(width, wanted);
    }
    // The minimum length counts "X" widths: 8 characters of 9 pixels with a 16-pixel icon give 72
    // + 20 = 92.
    if (minimumContentsLength() > 0)
        width = std::max(width,
            minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + (withIcon ? icon.width() + 4 : 0));
    if (!placeholderText().isEmpty())
        width = std::max(width, metrics.boundingRect(placeholderText()).width());
    // A font height of 17.2 rounds up to 18 and gives 20; fonts below 14 still give 16.
    int height = std::max(static_cast<int>(std::ceil(QFontMetricsF(metrics).height())), 14) + 2;
    if (withIcon)
        height = std::max(height, icon.height() + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Up to here the size covers the contents only; the style adds its frame and arrow.
    hint_ = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
    return hint_;
}

void FittedComboBox::changeEvent(QEvent* event)
{
    // Both events change the measurements without any signal from the model. The hint is dropped
    // before the base class reacts, so a size asked for there is measured afresh.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        choicesChanged();
    QComboBox::changeEvent(event);
}

} // namespace orvanta::ui
