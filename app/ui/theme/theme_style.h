#pragma once
// The Fusion style with the boundaries and the focus that every theme needs: Fusion derives a control's
// frame from the window colour (a shade darker), which nearly vanishes on a dark window and on cards, and
// its focus frame is a faint wash. This proxy draws the faces of push buttons and combo boxes itself,
// plain colours from buttonFaceColor (the texts are made readable on exactly those), lets Fusion draw
// everything else, then draws over it:
// - the frame of check boxes, radio buttons, text fields, spin boxes and date fields, combo boxes and
//   push buttons in controlBoundaryColor (3:1 against the window and the cards);
// - the default push button's frame in the focus ring's colour, one pixel wide;
// - the focus, wherever Fusion would show its focus frame (push and tool buttons, flat ones included,
//   check box and radio labels, item views) and on focused fields, as the shared two-pixel ring.
// No style sheet is involved: the colours come from the palette each control paints with.

#include <QProxyStyle>

namespace orvanta::ui {

class ThemeStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over a Fusion style of its own.
    ThemeStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(
        ContentsType type, const QStyleOption* option, const QSize& contents, const QWidget* widget) const override;
    // Labels and buttons draw their one-line texts from shaped lines kept across paints: Qt shapes a text
    // anew at every drawText.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Makes ThemeStyle the application's style unless it already is (after the QApplication exists), and
// has a change of activation repaint only what it changes (installActivationRepaints).
void installThemeStyle();

// Looks up, once, the icon a text field's clear button takes from the desktop's icon theme: the first
// lookup searches the theme's folders and decodes the fallback images, some 15 ms. The shell calls it
// once the window is up, so the first page with a search field does not pay for it.
void lookUpClearButtonIcon();

} // namespace orvanta::ui
