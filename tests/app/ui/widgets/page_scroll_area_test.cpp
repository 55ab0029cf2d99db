#include "app/ui/widgets/page_scroll_area.h"
#include "app/ui/widgets/plain_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

// A page's shape: rows of a long, unwrapped name beside a button, a wrapped note, and a field far below.
struct Page {
    explicit Page(int rows = 3)
    {
        window.setObjectName(QStringLiteral("window"));
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        before = new QLineEdit;
        outer->addWidget(before);
        scroll = new PageScrollArea;
        outer->addWidget(scroll, 1);

        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        for (int i = 0; i < rows; ++i) {
            auto* row = new QHBoxLayout;
            row->addWidget(new PlainLabel(QString(300, QLatin1Char('N'))), 1);
            auto* button = new QPushButton(QStringLiteral("Modifica"));
            buttons.push_back(button);
            row->addWidget(button);
            column->addLayout(row);
        }
        note = new PlainLabel(QStringLiteral("parole che vanno a capo ").repeated(40));
        note->setWordWrap(true);
        column->addWidget(note);
        column->addSpacing(900);
        last = new QLineEdit;
        column->addWidget(last);
        scroll->setWidget(content);
        // After the page's content, as a page's own controls come after its scroll area.
        after = new QLineEdit;
        outer->addWidget(after);
    }

    void showAt(int width, int height)
    {
        window.resize(width, height);
        window.show();
        QCoreApplication::processEvents();
    }

    QWidget window;
    QLineEdit* before;
    PageScrollArea* scroll;
    QLineEdit* after;
    std::vector<QPushButton*> buttons;
    PlainLabel* note;
    QLineEdit* last;
};

TEST(PageScrollArea, ContentIsAsWideAsTheViewportWhateverItsNamesNeed)
{
    // A plain QScrollArea would widen the content to the long names' width and push the buttons away.
    for (int width : {320, 640, 1024}) {
        SCOPED_TRACE(width);
        Page page;
        page.showAt(width, 400);
        const QWidget* content = page.scroll->widget();
        EXPECT_EQ(content->width(), page.scroll->viewport()->width());
        EXPECT_EQ(page.scroll->horizontalScrollBar()->maximum(), 0);
        for (QPushButton* button : page.buttons) {
            const QRect shown(button->mapTo(page.scroll->viewport(), QPoint(0, 0)), button->size());
            EXPECT_LE(shown.right(), page.scroll->viewport()->width() - 1);
            EXPECT_GE(shown.left(), 0);
        }
    }
}

TEST(PageScrollArea, ContentFollowsTheWindowAsItNarrowsAndWrappedTextStaysReachable)
{
    Page page;
    page.showAt(900, 400);
    const int wideNote = page.note->height();
    page.showAt(360, 400);
    EXPECT_EQ(page.scroll->widget()->width(), page.scroll->viewport()->width());
    EXPECT_GT(page.note->height(), wideNote);
    // The whole content can be scrolled to: the last field's bottom is within the scroll range.
    QScrollBar* bar = page.scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QRect last(page.last->mapTo(page.scroll->viewport(), QPoint(0, 0)), page.last->size());
    EXPECT_LE(last.bottom(), page.scroll->viewport()->height() - 1);
}

TEST(PageScrollArea, TakesNoTabStopOfItsOwn)
{
    Page page(1);
    page.showAt(500, 300);
    QApplication::setActiveWindow(&page.window);
    page.before->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected {page.buttons[0], page.last, page.after, page.before};
    EXPECT_EQ(order, expected);
}

TEST(PageScrollArea, AChildGivenTheFocusFarBelowIsScrolledIntoView)
{
    Page page;
    page.showAt(500, 300);
    QApplication::setActiveWindow(&page.window);
    ASSERT_EQ(page.scroll->verticalScrollBar()->value(), 0);
    // Not by Tab through the area (which QScrollArea already follows): a shortcut or the program.
    page.last->setFocus(Qt::ShortcutFocusReason);
    QCoreApplication::processEvents();
    const QRect shown(page.last->mapTo(page.scroll->viewport(), QPoint(0, 0)), page.last->size());
    EXPECT_TRUE(page.scroll->viewport()->rect().contains(shown)) << shown.y();
}

} // namespace

TEST(PageScrollArea, GoesAwayWithAFocusedFieldInside)
{
    // Its content goes after the area's own parts: the focus leaving the field must not reach the area
    // half destroyed.
    Page page;
    page.showAt(640, 400);
    page.window.activateWindow();
    page.last->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(page.last->hasFocus() || QApplication::focusWidget() == page.last);
    delete page.scroll;
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), page.last);
}
