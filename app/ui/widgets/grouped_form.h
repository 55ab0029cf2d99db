#pragma once
// A form in the grouped style: sections of labelled rows on cards, scrolling when taller than its
// window. Behind the sections lies the window colour of the theme: a custom palette's windowBackground
// (which the theme manager makes the application's window colour), else the system's.

#include <QScrollArea>
#include <QString>

class QVBoxLayout;

namespace orvanta::ui {

class GroupedFormSection;

class GroupedForm : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int margin = 20;
    static constexpr int sectionSpacing = 18;

    explicit GroupedForm(QWidget* parent = nullptr);

    // Appends a section; empty texts give no caption. The form owns it.
    GroupedFormSection* addSection(const QString& header = {}, const QString& footer = {});

    // As large as its content, so a sheet can take the form's height.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QWidget* content_;
    QVBoxLayout* sections_;
};

} // namespace orvanta::ui
