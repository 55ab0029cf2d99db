#pragma once
// "Informazioni su Orvanta": the version and the licence of the icons.

#include <QMessageBox>

namespace orvanta::ui {

class AboutDialog : public QMessageBox {
    Q_OBJECT
public:
    AboutDialog(const QString& version, QWidget* parent = nullptr);
};

} // namespace orvanta::ui
