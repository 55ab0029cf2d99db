#pragma once
// A sheet or window whose screen is not there yet: the placeholder page and a button that closes it.

#include <QDialog>

namespace orvanta::ui {

class PlaceholderDialog : public QDialog {
    Q_OBJECT
public:
    PlaceholderDialog(const QString& title, const QString& symbol, QWidget* parent = nullptr);
};

} // namespace orvanta::ui
