#pragma once
// The title row of a card or section. Title and subtitle are plain text, and the header's accessible name
// and description; children: "blockBadge", "blockTitle", "blockSubtitle".
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QHBoxLayout;

namespace orvanta::ui {

// The title row of a card or section: an optional badge, the title with an optional subtitle, and the
// caller's trailing content pushed to the right end.
class BlockHeader : public QWidget {
    Q_OBJECT
public:
    explicit BlockHeader(const QString& title, QWidget* parent = nullptr);
    BlockHeader(const QString& title, const std::optional<QString>& subtitle, const std::optional<QString>& symbol,
        const QColor& tint = defaultTint(), QWidget* trailing = nullptr, QWidget* parent = nullptr);

    static QColor defaultTint();

    void setTitle(const QString& title);
    void setSubtitle(const std::optional<QString>& subtitle);
    void setSymbol(const std::optional<QString>& symbol);
    void setTint(const QColor& tint);
    // Replaces the trailing content (the header takes ownership; the old one is deleted).
    void setTrailing(QWidget* trailing);

    QWidget* trailing() const { return trailing_; }

private:
    QHBoxLayout* row_;
    IconBadge* badge_;
    PlainLabel* title_;
    SecondaryLabel* subtitle_;
    QWidget* trailing_ = nullptr;
};

} // namespace orvanta::ui
