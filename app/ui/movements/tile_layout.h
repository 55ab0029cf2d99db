#pragma once
// The frame every tile of the summary row shares: a card of radius 10 with 14 points of padding, rows
// 4 points apart, and a header of a 20-point badge and a title 6 points apart.

#include <QtGlobal>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace orvanta::ui {

inline constexpr qreal tileCornerRadius = 10;
inline constexpr qreal tileBadgeSize = 20;

// The tile's column, installed on `tile`.
QVBoxLayout* tileColumn(QWidget* tile);
// The badge, then the title; items are packed to the leading side.
QHBoxLayout* tileHeader(QWidget* badge, QWidget* title);

} // namespace orvanta::ui
