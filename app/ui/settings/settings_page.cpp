/*
 * Wraps one tab's content in a layout without margins and reports the size the window should give
 * it. The width is the settings window's fixed one; the height is the given one or, when that is
 * 0, comes from the content.
 */
#include "app/ui/settings/settings_page.h"

#include "app/ui/settings/settings_window.h"

#include <QVBoxLayout>

namespace orvanta::ui {

SettingsPage::SettingsPage(QWidget* content, int height, QWidget* parent)
    : QWidget(parent)
    , content_(content)
    , height_(height)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
}

void SettingsPage::setContent(QWidget* content)
{
    // replaceWidget hands back the old layout item, which the caller must delete. The old widget
    // is not deleted with it, so it goes separately, before content_ takes the new one.
    delete layout()->replaceWidget(content_, content);
    delete content_;
    content_ = content;
    updateGeometry();
}

QSize SettingsPage::sizeHint() const
{
    if (height_ > 0)
        return {SettingsWindow::windowWidth, height_};
    const int width = SettingsWindow::windowWidth;
    // Content with wrapping text needs more height when narrow, so it is asked for its height at
    // this very width where it supports that.
    const int height = content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
    return {width, height};
}

} // namespace orvanta::ui
