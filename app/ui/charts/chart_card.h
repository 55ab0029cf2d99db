#pragma once
// A card of the charts page: the card background (radius 12) around a header with a 28-point badge, the
// title and a plain subtitle, an optional control at the trailing end, and the card's content below.

#include "app/ui/widgets/card_frame.h"

#include <QColor>
#include <QString>

namespace orvanta::ui {

class BlockHeader;

class ChartCard : public CardFrame {
    Q_OBJECT
public:
    // The card takes ownership of `accessory` (may be null) and `content`.
    ChartCard(const QString& title, const QString& subtitle, const QString& symbol, const QColor& tint,
        QWidget* accessory, QWidget* content, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setTint(const QColor& tint);

    BlockHeader* header() const { return header_; }
    QWidget* content() const { return content_; }

private:
    BlockHeader* header_;
    QWidget* content_;
};

} // namespace orvanta::ui
