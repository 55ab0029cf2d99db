#pragma once
// A shot's host for a page that scrolls: the page at the shot's width and as tall as its content, so the
// whole page shows without scrolling. Rendered at another width (a narrow variant), it is as tall as the
// content there. The height is taken once the page is shown, when unfolded rows are laid out.

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QWidget>

namespace orvanta::tools {

class FittedPageHost : public QWidget {
protected:
    explicit FittedPageHost(int width)
        : width_(width)
    {
    }

    // The page: a scroll area itself, or a page holding one.
    virtual QWidget* page() const = 0;
    // Brings the page up to date before it is measured.
    virtual void refreshPage() { }

    void fitContent()
    {
        refreshPage();
        QWidget* shown = page();
        auto* scroll = qobject_cast<QScrollArea*>(shown);
        if (!scroll)
            scroll = shown->findChild<QScrollArea*>();
        QWidget* content = scroll->widget();
        content->ensurePolished();
        content->resize(width_, 10);
        content->layout()->invalidate();
        shown->setMinimumHeight(content->layout()->totalHeightForWidth(width_));
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        QCoreApplication::sendPostedEvents();
        fitContent();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (event->size().width() == width_ || event->size().width() <= 100)
            return;
        width_ = event->size().width();
        if (isVisible())
            fitContent();
    }

private:
    int width_;
};

} // namespace orvanta::tools
