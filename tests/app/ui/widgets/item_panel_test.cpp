// A cell's panel drawn without asking the model for its data leaves the pixels the panel leaves when
// the option is made by QStyledItemDelegate::initStyleOption and its text and icon are then cleared:
// plain, hovered, selected, in a focused list and in one without focus, in every column's alignment,
// with the selection across the whole row or behind the text alone.

#include "app/ui/widgets/item_panel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

class Delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

QImage canvas()
{
    QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(ItemPanel, LeavesThePixelsOfTheStyledOption)
{
    QStandardItemModel model(1, 2);
    auto* date = new QStandardItem(QStringLiteral("12 mar"));
    date->setCheckable(true);
    date->setCheckState(Qt::Checked);
    model.setItem(0, 0, date);
    auto* amount = new QStandardItem(QStringLiteral("−45,20 €"));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setBackground(QColor(240, 240, 255));
    amount->setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    model.setItem(0, 1, amount);
    QTreeView view;
    view.setModel(&model);
    Delegate delegate;
    const QStyle::State states[] = {
        QStyle::State_Enabled,
        QStyle::State_Enabled | QStyle::State_MouseOver,
        QStyle::State_Enabled | QStyle::State_Selected,
        QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Active,
        QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Active | QStyle::State_HasFocus,
    };
    for (const bool wholeRow : {true, false}) {
        for (const int column : {0, 1}) {
            for (const QStyle::State state : states) {
                SCOPED_TRACE(
                    testing::Message() << "column " << column << ", state " << state << ", whole row " << wholeRow);
                const QModelIndex index = model.index(0, column);
                QStyleOptionViewItem option;
                option.initFrom(&view);
                option.widget = &view;
                option.rect = QRect(5, 2, 180, 24);
                option.state = state;
                option.showDecorationSelected = wholeRow;
                option.viewItemPosition = QStyleOptionViewItem::Middle;

                QImage expected = canvas();
                {
                    QStyleOptionViewItem styled = option;
                    delegate.initStyleOption(&styled, index);
                    styled.text.clear();
                    styled.icon = {};
                    QPainter painter(&expected);
                    view.style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &styled, &painter, &view);
                }
                QImage actual = canvas();
                {
                    QPainter painter(&actual);
                    paintItemPanel(painter, option, index);
                }
                EXPECT_TRUE(actual == expected);
            }
        }
    }
}
