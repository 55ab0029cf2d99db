#pragma once
// The pages of the main window: one factory per sidebar page, in one table. A page is made for one
// model and lives only while that model is open and the page shown; the shell makes it anew after a
// profile switch or when the user comes back to it. The pages users come back to most and that cost
// most to build (movements, charts, search) are kept hidden while another page is shown; each catches up
// with the book, or is seeded again, when shown, and holds nothing the user left on it that a page made
// anew would not hold.

#include "app/model/sidebar_item.h"

#include <QString>

class QWidget;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

using PageFactory = QWidget* (*)(LedgerViewModel& model, QWidget* parent);

// The factory of a page (a saved search has its own entry).
PageFactory pageFactory(SidebarItem::Page page);
// Whether the page's screen is kept, hidden, while another page is shown, and catches up with the book
// (or seeds itself again) when the user comes back.
bool keptWhileAway(SidebarItem::Page page);
// A kept page leaving the window for another: it drops what the user left on it that a new page would
// not hold (a selection, an open question, column widths, a scroll position), so that the next visit
// opens as a new page would, without the cost of building one.
void setPageAside(SidebarItem::Page page, QWidget* screen);
// The page's screen for the model.
QWidget* makePage(SidebarItem::Page page, LedgerViewModel& model, QWidget* parent);

// The page the detail column shows: the selection, or the movements page without one.
SidebarItem shownPage(const LedgerViewModel& model);
// The title of the detail column and the window: a saved search's own name while the book holds it,
// else the page's title.
QString detailTitle(const LedgerViewModel& model);

} // namespace orvanta::ui
