#pragma once
// What the organisation pages share: with a custom theme the page paints the theme's window background
// behind its cards and lists (the other themes keep the window's own), and the pages whose rows are
// widgets scroll their content vertically in an area that takes no Tab stop and never scrolls sideways.

#include <QWidget>

class QScrollArea;

namespace orvanta::ui {

class OrganisationPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    // Puts `content` in the page's vertical scroll area, which fills the page.
    QScrollArea* setScrolledContent(QWidget* content, const char* scrollName);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace orvanta::ui
