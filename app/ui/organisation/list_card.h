#pragma once
// A card holding an ActionListView: as tall as its rows while they fit, scrolling past that. The
// list's own background is left out so the card's shows.

#include "app/ui/widgets/card_frame.h"

class QAbstractItemModel;

namespace orvanta::ui {

class ActionListView;
class RowActionsDelegate;

class ListCard : public CardFrame {
    Q_OBJECT
public:
    // The list shows `model` with `delegate`, whose rows are `rowHeight` tall; the card owns neither.
    ListCard(QAbstractItemModel* model, RowActionsDelegate* delegate, int rowHeight, QWidget* parent = nullptr);

    ActionListView* list() const { return list_; }

private:
    void fitRows();

    ActionListView* list_;
    int rowHeight_;
};

} // namespace orvanta::ui
