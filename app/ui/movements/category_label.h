#pragma once
// A category as lists show it: its symbol on a category badge tinted by kind (blue for transfers, gray
// with a question mark for a category the book no longer has) and its name as plain text. A widget,
// and a paint function for delegates.

#include "app/ui/theme/theme_palette.h"
#include "core/transaction_category.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace orvanta::ui {

struct CategoryLook {
    QString symbol;
    QColor tint;
    QString name;
};

// Absent: "Senza categoria".
CategoryLook categoryLook(const TransactionCategory* category, const ThemePalette& palette, Appearance appearance);

inline constexpr qreal categoryBadgeSize = 22;
inline constexpr qreal categoryLabelSpacing = 8;

// The badge at the leading edge of `rect`, vertically centred, then the name elided to what is left.
void paintCategoryLabel(
    QPainter& painter, const QRectF& rect, const CategoryLook& look, const QFont& font, const QColor& textColor);
qreal categoryLabelWidth(const CategoryLook& look, const QFont& font);

class CategoryLabel : public QWidget {
    Q_OBJECT
public:
    explicit CategoryLabel(std::optional<TransactionCategory> category, QWidget* parent = nullptr);

    void setCategory(std::optional<TransactionCategory> category);
    // What is drawn now, in the theme in force.
    CategoryLook look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<TransactionCategory> category_;
};

} // namespace orvanta::ui
