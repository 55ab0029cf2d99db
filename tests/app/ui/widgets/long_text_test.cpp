// Long texts from the book wrap inside the shared widgets instead of pushing what sits beside them out
// of view.

#include "app/ui/widgets/block_header.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/grouped_form_section.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

// 45 characters repeated 12 times make 540, far more than one line holds at the widths used below.
const QString longName = QStringLiteral("Fondo per le emergenze e le spese impreviste ").repeated(12);

TEST(LongText, AHeaderTitleWrapsAndItsTrailingButtonStaysInView)
{
    auto* edit = new QPushButton(QStringLiteral("Modifica"));
    BlockHeader header(longName, longName, QStringLiteral("target"), Qt::blue, edit);
    // The height depends on the width because the title wraps, so it is asked for at the same 360
    // pixels.
    header.resize(360, header.heightForWidth(360));
    header.show();
    QCoreApplication::processEvents();
    // QRect::right() is the last column inside, at most 359 in a header 360 wide.
    EXPECT_LE(edit->geometry().right(), header.width() - 1);
    EXPECT_GE(edit->width(), edit->sizeHint().width());
    const auto* title = header.findChild<QLabel*>(QStringLiteral("blockTitle"));
    // Taller than two lines of its font, so the title really wrapped.
    EXPECT_GT(title->height(), 2 * title->fontMetrics().height());
    EXPECT_LT(title->geometry().right(), edit->geometry().left());
    EXPECT_EQ(header.accessibleName(), longName);
}

TEST(LongText, ALongRowLabelWrapsAndLeavesItsFieldRoom)
{
    GroupedForm form;
    auto* field = new QLineEdit;
    form.addSection()->addRow(longName, field);
    form.resize(420, 400);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_GE(field->width(), 120);
    // Maps the point just past the field's right edge, hence no - 1 here.
    EXPECT_LE(field->mapTo(&form, QPoint(field->width(), 0)).x(), form.viewport()->width());
    EXPECT_EQ(field->accessibleName(), longName);
}

} // namespace
