#pragma once
// One tab's page in the settings window: its content at the height the tab asks for (or, with none,
// at the content's own height for the window's width), so the window can take the selected tab's
// height.

#include <QWidget>

namespace orvanta::ui {

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // height 0: the content's own height.
    SettingsPage(QWidget* content, int height, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    void setContent(QWidget* content);
    QSize sizeHint() const override;
    // The content scrolls when the window is made smaller than the tab asks.
    QSize minimumSizeHint() const override { return {0, 0}; }

private:
    QWidget* content_;
    int height_;
};

} // namespace orvanta::ui
