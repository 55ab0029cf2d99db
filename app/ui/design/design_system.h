#pragma once
// The four small views every screen uses so that icons, badges, notices and block headers look the
// same everywhere. They hold no model and no text of their own: texts, colours and symbols come from
// the caller, and texts are shown as plain text.

#include "app/ui/design/plain_text.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QHBoxLayout;

namespace orvanta::ui {

// A symbol on a tinted shape; the two kinds below differ only in how they paint.
class SymbolBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal defaultSize = 26;

    const QString& symbol() const { return symbol_; }
    const QColor& tint() const { return tint_; }
    qreal badgeSize() const { return size_; }
    void setSymbol(const QString& symbol);
    void setTint(const QColor& tint);
    void setBadgeSize(qreal size);

    QSize sizeHint() const override;

protected:
    SymbolBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent);

    QString symbol_;
    QColor tint_;
    qreal size_;
};

// A white symbol on a tinted rounded square.
class IconBadge : public SymbolBadge {
    Q_OBJECT
public:
    IconBadge(const QString& symbol, const QColor& tint, qreal size = defaultSize, QWidget* parent = nullptr);

    // The symbol's size and the square's corner radius for a badge side.
    static qreal symbolSize(qreal size) { return size * 0.52; }
    static qreal cornerRadius(qreal size) { return size * 0.27; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A tinted symbol on a pale tinted circle.
class CategoryBadge : public SymbolBadge {
    Q_OBJECT
public:
    CategoryBadge(const QString& symbol, const QColor& tint, qreal size = defaultSize, QWidget* parent = nullptr);

    static qreal symbolSize(qreal size) { return size * 0.5; }
    static constexpr qreal backgroundOpacity = 0.14;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A one-line notice: a badge, the message and the caller's actions, on a pale tinted rounded card. It
// takes the full width offered; the actions sit at the trailing edge.
class NoticeBanner : public QWidget {
    Q_OBJECT
public:
    NoticeBanner(const QString& symbol, const QColor& tint, const QString& message, QWidget* parent = nullptr);

    // Appends an action (a button, …) at the trailing end; the banner takes ownership.
    void addAction(QWidget* action);
    void setMessage(const QString& message);
    // The message label, plain text unless a caller deliberately styles its own text.
    QLabel* messageLabel() const { return message_; }
    IconBadge* badge() const { return badge_; }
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

    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    IconBadge* badge() const { return badge_; }
    QWidget* trailing() const { return trailing_; }

private:
    QHBoxLayout* row_;
    IconBadge* badge_;
    PlainLabel* title_;
    SecondaryLabel* subtitle_;
    QWidget* trailing_ = nullptr;
};

} // namespace orvanta::ui
