#pragma once
// A name from the book on one line of a row: as wide as the whole name where there is room, elided at
// its end where there is not, with the whole name in its tooltip then. Screen readers always hear the
// whole name, and the row never grows wider than its window for a long one.

#include "app/ui/widgets/plain_text.h"

namespace orvanta::ui {

class CategoryLabel;

class NameLabel : public PlainLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget* parent = nullptr);

    void setName(const QString& name);
    const QString& name() const { return name_; }
    bool isElided() const { return text() != name_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString name_;
};

// Gives a category label (which elides its name itself) the whole name as its tooltip while its width
// elides it, and none otherwise; call it again after the label's category changed.
void tipElidedCategoryName(CategoryLabel* label);

} // namespace orvanta::ui
