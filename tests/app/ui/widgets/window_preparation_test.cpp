#include "app/ui/widgets/window_preparation.h"
#include "tests/app/support/paint_counter.h"

#include <QBackingStore>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

// A column that counts its layout passes.
class CountingColumn : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    int passes = 0;
    void setGeometry(const QRect& rect) override
    {
        ++passes;
        QVBoxLayout::setGeometry(rect);
    }
};

// Rows of a card in a shown window, hidden, then shown: one alone, three one by one, three in a batch.
// The batch lays out the card and the window as often as showing one row does, and before it ends.
TEST(WindowPreparation, RowsShownInABatchAreLaidOutAsOftenAsOneRowShown)
{
    enum class Way { oneRow, oneByOne, batched };
    const auto passesShowing = [](Way way) {
        QWidget window;
        auto* column = new CountingColumn(&window);
        auto* card = new QWidget;
        auto* rows = new CountingColumn(card);
        column->addWidget(card);
        std::vector<QLabel*> labels;
        for (const char* text : {"Entrate", "Uscite", "Saldo"}) {
            labels.push_back(new QLabel(QString::fromLatin1(text)));
            rows->addWidget(labels.back());
            labels.back()->hide();
        }
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        column->passes = rows->passes = 0;

        if (way == Way::oneRow) {
            labels.front()->show();
            labels.resize(1);
        } else if (way == Way::oneByOne) {
            for (QLabel* label : labels)
                label->show();
        } else {
            const LayoutBatch batch(*labels.front());
            for (QLabel* label : labels)
                label->show();
            EXPECT_EQ(rows->passes + column->passes, 0);
        }
        // Laid out already, without waiting for the loop.
        for (QLabel* label : labels)
            EXPECT_FALSE(label->geometry().isEmpty());
        if (labels.size() > 1) {
            EXPECT_GT(labels[1]->y(), labels[0]->y());
        }
        return std::pair(rows->passes, column->passes);
    };

    const auto one = passesShowing(Way::oneRow);
    ASSERT_GT(one.first, 0);
    EXPECT_EQ(passesShowing(Way::batched), one);
    // Without the batch, each row shown lays everything out again.
    EXPECT_EQ(passesShowing(Way::oneByOne).first, 3 * one.first);
}

TEST(WindowPreparation, ASheetGetsItsNativeWindowAndStoreWhileHiddenAndItsParentStaysAsItWas)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Movimenti"), &window);
    auto* button = new QPushButton(QStringLiteral("Nuovo"), &window);
    column->addWidget(label);
    column->addWidget(button);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QDialog sheet(&window);
    auto* form = new QVBoxLayout(&sheet);
    form->addWidget(new QLabel(QStringLiteral("Colonne"), &sheet));
    sheet.resize(300, 200);
    prepareWindow(sheet);

    EXPECT_FALSE(sheet.isVisible());
    ASSERT_NE(sheet.windowHandle(), nullptr);
    EXPECT_FALSE(sheet.windowHandle()->isVisible());
    ASSERT_NE(sheet.backingStore(), nullptr);
    EXPECT_EQ(sheet.backingStore()->size(), sheet.size());
    // Making the sheet's native window must not make the window's own widgets native: each would
    // become a window of its own on the display.
    EXPECT_EQ(label->internalWinId(), 0U);
    EXPECT_EQ(button->internalWinId(), 0U);
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings));

    sheet.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.backingStore()->size(), sheet.size());
    EXPECT_EQ(label->internalWinId(), 0U);
}

} // namespace

// A longer text deep in nested cards asks each level in turn to lay out again, one level a round of
// posted events. The repaint that follows lays out every level first, however deep, so no level is left
// to lay out (and repaint the window again) a turn later.
TEST(WindowPreparation, ARepaintLaysOutEveryLevelAChangeAskedForFirst)
{
    QObject owner;
    settleLayoutsBeforePaint(owner);
    QWidget window;
    QWidget* level = &window;
    for (int depth = 0; depth < 9; ++depth) {
        auto* inner = new QWidget;
        (new QVBoxLayout(level))->addWidget(inner);
        level = inner;
    }
    auto* label = new QLabel(QStringLiteral("Marzo"));
    (new QVBoxLayout(level))->addWidget(label);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int round = 0; round < 20; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    label->setText(QStringLiteral("Settembre duemilaventicinque, un titolo lungo"));
    // The label's own repaint; Qt asks for it as the window's update request.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);

    orvanta::test::EventCounter left(QEvent::LayoutRequest);
    QCoreApplication::instance()->installEventFilter(&left);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(left.count, 0);
    EXPECT_GE(window.width(), label->sizeHint().width());
}
