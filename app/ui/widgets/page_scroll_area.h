#pragma once
// The scroll area of a page: it scrolls only vertically and its content is always exactly as wide as
// the viewport, so no page grows wider than its window (a long name is elided or wrapped by its label in
// the room there is, never pushing the controls beside it out of sight). It takes no Tab stop of its own
// and draws nothing: the page behind it shows through. Whatever child takes the keyboard focus is
// scrolled into view.
//
//     auto* scroll = new PageScrollArea;
//     scroll->setWidget(content);          // content: a widget with a layout, as for QScrollArea
//     pageLayout->addWidget(scroll);
//
// The content's height is its height for the viewport's width (a layout with wrapping labels), else its
// preferred height, and never less than the viewport's. Do not call setWidgetResizable(): the area sizes
// its content itself.

#include <QScrollArea>

namespace orvanta::ui {

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget* parent = nullptr);
    ~PageScrollArea() override;

    // As QScrollArea::setWidget; the content lets the page's background show through.
    void setWidget(QWidget* content);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* content);
    void fitContent();
    void revealFocus(QWidget* focused);

    QWidget* adopted_ = nullptr;
    bool fitting_ = false;
    QMetaObject::Connection followsFocus_;
};

} // namespace orvanta::ui
