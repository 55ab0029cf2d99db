#pragma once
// A pop-up picker as wide as its widest choice, following its choices as they change. Qt's own
// AdjustToContents builds the pop-up list the moment it is set (half a millisecond a picker, a
// noticeable pause on a form of ten); this one works its width out from the items, and the list
// is built when it is first opened.

#include <QComboBox>
#include <QPointer>

namespace orvanta::ui {

class FittedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FittedComboBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void watchModel() const;
    void choicesChanged() const;

    mutable QSize hint_;
    mutable QPointer<QAbstractItemModel> watched_;
};

} // namespace orvanta::ui
