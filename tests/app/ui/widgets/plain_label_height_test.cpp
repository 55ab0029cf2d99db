// A wrapped label keeps the heights it answered, so its answers must follow whatever changes how its
// text wraps: the text, the font, the margins, the indent, the style, the wrapping itself.

#include "app/ui/widgets/plain_text.h"

#include <QApplication>
#include <QCommonStyle>
#include <functional>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

// What a label never asked before answers for the same text, font and margins.
int freshHeight(const PlainLabel& label, int width)
{
    PlainLabel fresh(label.text());
    fresh.setWordWrap(label.wordWrap());
    fresh.setFont(label.font());
    fresh.setContentsMargins(label.contentsMargins());
    fresh.setMargin(label.margin());
    fresh.setIndent(label.indent());
    fresh.setStyle(label.style());
    return fresh.heightForWidth(width);
}

} // namespace

TEST(PlainLabelHeight, FollowsEverythingThatChangesTheWrap)
{
    QCommonStyle otherStyle;
    const struct {
        const char* what;
        std::function<void(PlainLabel&)> change;
    } changes[] = {
        {"a longer text",
            [](PlainLabel& l) { l.setText(l.text() + QStringLiteral(" e ancora altre parole da andare a capo")); }},
        {"a shorter text", [](PlainLabel& l) { l.setText(QStringLiteral("Breve")); }},
        {"a larger font",
            [](PlainLabel& l) {
                QFont f = l.font();
                f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 2 : 26);
                l.setFont(f);
            }},
        {"contents margins", [](PlainLabel& l) { l.setContentsMargins(30, 10, 30, 10); }},
        {"a margin", [](PlainLabel& l) { l.setMargin(12); }},
        {"an indent", [](PlainLabel& l) { l.setIndent(40); }},
        {"another style", [&](PlainLabel& l) { l.setStyle(&otherStyle); }},
        {"no more wrapping", [](PlainLabel& l) { l.setWordWrap(false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        PlainLabel label(QStringLiteral("Il saldo del mese tiene conto delle spese ricorrenti e dei trasferimenti"));
        label.setWordWrap(true);
        for (const int width : {80, 160, 320})
            ASSERT_EQ(label.heightForWidth(width), freshHeight(label, width));
        c.change(label);
        for (const int width : {80, 160, 320, 80})
            EXPECT_EQ(label.heightForWidth(width), freshHeight(label, width)) << "at " << width;
    }
}
