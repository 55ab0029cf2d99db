// A refresh that leaves a tooltip as it was (a month switch with the same figures) changes nothing a
// screen reader or the tooltip machinery hears of; a text that does change still reaches both.

#include "app/ui/widgets/plain_text.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

class ToolTipChanges : public QWidget {
public:
    int changes = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            ++changes;
        return QWidget::event(event);
    }
};

} // namespace

TEST(RefreshEvents, TheSameToolTipAgainChangesNothing)
{
    ToolTipChanges widget;
    setPlainToolTip(&widget, QStringLiteral("Saldo <b>del</b> mese"));
    EXPECT_EQ(widget.changes, 1);
    setPlainToolTip(&widget, QStringLiteral("Saldo <b>del</b> mese"));
    EXPECT_EQ(widget.changes, 1);
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("Saldo <b>del</b> mese"));

    setPlainToolTip(&widget, QStringLiteral("Altro"));
    EXPECT_EQ(widget.changes, 2);
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("Altro"));
    setPlainToolTip(&widget, {});
    EXPECT_EQ(widget.changes, 3);
    EXPECT_TRUE(widget.accessibleDescription().isEmpty());
}
