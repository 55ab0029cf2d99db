#pragma once
// The colour of a page's tint in the appearance in force.

#include "app/model/sidebar_item.h"

#include <QColor>

namespace orvanta::ui {

QColor sidebarTintColor(SidebarTint tint);

} // namespace orvanta::ui
