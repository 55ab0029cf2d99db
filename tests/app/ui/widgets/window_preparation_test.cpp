#include "app/ui/widgets/window_preparation.h"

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
