#pragma once
// The two buttons at the foot of an editing sheet: "Annulla", which closes it (Escape too), and the
// confirming button, the default for Return wherever the focus is.

#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace orvanta::ui {

struct SheetButtons {
    QDialogButtonBox* box;
    QPushButton* cancel;
    QPushButton* confirm;
};

// The confirming button is only made: what it does is the sheet's to connect.
SheetButtons makeSheetButtons(QDialog* sheet, const QString& confirmText);

} // namespace orvanta::ui
