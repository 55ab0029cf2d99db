#pragma once
// Two or three exclusive choices side by side, the chosen one filled with the theme's accent. One tab
// stop: Tab reaches the chosen segment, the arrow keys move the choice. Each segment is a child button
// named by its key (its objectName), heard by screen readers as a radio button with its text; the
// control's accessible name is the label the screen gives it and its description the chosen segment's
// text (unless the screen gives it a description of its own).

#include <QString>
#include <QWidget>
#include <vector>

class QHBoxLayout;

namespace orvanta::ui {

class SegmentButton;

class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString key; // stable: the segment button's objectName
        QString text;
    };

    explicit SegmentedControl(const std::vector<Segment>& segments, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(buttons_.size()); }
    // -1 while nothing is chosen.
    int currentIndex() const;
    QString currentKey() const;
    void setCurrentIndex(int index);
    void setCurrentKey(const QString& key);

Q_SIGNALS:
    // Whenever the choice changes, by the user or by the program.
    void currentIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(int index, bool moveFocus);
    void updateTabStop();
    void describeChoice();

    std::vector<SegmentButton*> buttons_;
    QString describedAs_;
};

} // namespace orvanta::ui
