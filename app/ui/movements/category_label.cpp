/*
 * Turns a category into a symbol, a tint and a name, then measures or paints them as a badge
 * followed by text. The free functions hold no state, so delegates can call them with their own
 * font and colour. CategoryLabel keeps an optional category and asks for its look anew at each
 * measure and paint, which keeps the tint in step with the theme.
 */
#include "app/ui/movements/category_label.h"

#include "app/model/app_texts.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/category_badge.h"
#include "app/ui/widgets/text_line.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace orvanta::ui {

// The pointer is read only during the call; the look holds its own strings. Null is a valid
// argument and gives the gray placeholder.
CategoryLook categoryLook(const TransactionCategory* category, const ThemePalette& palette, Appearance appearance)
{
    if (category == nullptr)
        return {QStringLiteral("questionmark"), namedColor(NamedColor::gray, appearance), appText("Senza categoria")};
    QColor tint;
    // The transfer category is known by its id, tested before the kind; otherwise it would take
    // the income or expense colour.
    if (category->id == TransactionCategory::transferID)
        tint = namedColor(NamedColor::blue, appearance);
    else
        tint = (category->kind == TransactionKind::income ? palette.income : palette.expense).resolve(appearance);
    // The name is the book's text, shown as it stands.
    return {QString::fromStdString(category->symbol), tint, QString::fromStdString(category->name)};
}

qreal categoryLabelWidth(const CategoryLook& look, const QFont& font)
{
    return categoryBadgeSize + categoryLabelSpacing + textLineWidth(font, look.name);
}

void paintCategoryLabel(
    QPainter& painter, const QRectF& rect, const CategoryLook& look, const QFont& font, const QColor& textColor)
{
    // Centred by half the badge's size: in a rect 30 high from 0, the centre is 15 and the badge
    // runs from 4 to 26.
    const QRectF badge(rect.left(), rect.center().y() - categoryBadgeSize / 2, categoryBadgeSize, categoryBadgeSize);
    CategoryBadge::paintBadge(painter, badge, look.symbol, look.tint);
    const QRectF text = rect.adjusted(categoryBadgeSize + categoryLabelSpacing, 0, 0, 0);
    // The name starts 22 + 8 = 30 in, so a rect 100 wide leaves it 70. At the widget's minimum
    // width of 22 that is -8, and only the badge is drawn.
    if (text.width() <= 0)
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(textColor);
    drawTextLine(painter, text, Qt::AlignLeft | Qt::AlignVCenter, look.name);
    painter.restore();
}

CategoryLabel::CategoryLabel(std::optional<TransactionCategory> category, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Goes through the setter so that the accessible name is set from the start.
    setCategory(std::move(category));
}

void CategoryLabel::setCategory(std::optional<TransactionCategory> category)
{
    category_ = std::move(category);
    setAccessibleName(look().name);
    updateGeometry();
    update();
}

CategoryLook CategoryLabel::look() const
{
    return categoryLook(category_ ? &*category_ : nullptr, themePalette(), currentAppearance());
}

QSize CategoryLabel::sizeHint() const
{
    const qreal height = std::max(categoryBadgeSize, QFontMetricsF(font()).height());
    return {static_cast<int>(std::ceil(categoryLabelWidth(look(), font()))), static_cast<int>(std::ceil(height))};
}

// Smaller than the size hint on purpose: a tight layout may squeeze the name away but keeps the
// badge whole.
QSize CategoryLabel::minimumSizeHint() const
{
    return {static_cast<int>(categoryBadgeSize), static_cast<int>(categoryBadgeSize)};
}

void CategoryLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCategoryLabel(painter, QRectF(rect()), look(), font(), palette().color(QPalette::WindowText));
}

void CategoryLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace orvanta::ui
