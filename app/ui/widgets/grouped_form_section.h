#pragma once
// A section of a grouped form: an optional header caption, its rows on one card, an optional footer
// caption under the card. Captions are plain text ("sectionHeader", "sectionFooter"); the section's
// accessible name is its header and its description the footer.

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace orvanta::ui {

class CardFrame;
class GroupedFormRow;
class PlainLabel;
class SecondaryLabel;

class GroupedFormSection : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 8;

    explicit GroupedFormSection(const QString& header = {}, const QString& footer = {}, QWidget* parent = nullptr);

    void setHeader(const QString& header);
    void setFooter(const QString& footer);

    // Rows are appended in reading order; the section owns them. See GroupedFormRow.
    GroupedFormRow* addRow(const QString& label, QWidget* field);
    GroupedFormRow* addRow(QWidget* content);
    // Removes every row (a list section filled again); the rows are deleted.
    void clearRows();

private:
    GroupedFormRow* append(GroupedFormRow* row);

    PlainLabel* header_;
    CardFrame* card_;
    QVBoxLayout* rows_;
    SecondaryLabel* footer_;
};

} // namespace orvanta::ui
