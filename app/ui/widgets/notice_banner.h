#pragma once
// A one-line notice on a pale tinted card. Its message is plain text and the banner's accessible name;
// children: "noticeBadge", "noticeMessage".
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace orvanta::ui {

// A one-line notice: a badge, the message and the caller's actions, on a pale tinted rounded card. It
// takes the full width offered; the actions sit at the trailing edge.
class NoticeBanner : public QWidget {
    Q_OBJECT
public:
    NoticeBanner(const QString& symbol, const QColor& tint, const QString& message, QWidget* parent = nullptr);

    // Appends an action (a button, …) at the trailing end; the banner takes ownership.
    void addAction(QWidget* action);
    void setMessage(const QString& message);
    const QColor& tint() const { return tint_; }
    void setTint(const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
    IconBadge* badge_;
    PlainLabel* message_;
    QHBoxLayout* actions_;
};

} // namespace orvanta::ui
