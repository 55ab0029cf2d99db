#pragma once
// The list of a person's shared history. Thousands of lines are possible, so it is a list view over
// SharedHistoryModel with its own scrolling. An entry's row offers deletion by its button, the keyboard
// reaches the same request with Delete or Backspace on the current row, and a screen reader with the
// row's "Elimina" action.

#include "app/ui/people/row_actions_list_view.h"

namespace orvanta::ui {

class SharedHistoryModel;
class SharedHistoryDelegate;

class SharedHistoryView : public RowActionsListView {
    Q_OBJECT
public:
    explicit SharedHistoryView(SharedHistoryModel& model, QWidget* parent = nullptr);

    SharedHistoryDelegate* delegate() const { return delegate_; }

Q_SIGNALS:
    // The row of an entry whose deletion was asked for.
    void deleteRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SharedHistoryModel& model_;
    SharedHistoryDelegate* delegate_;
};

} // namespace orvanta::ui
