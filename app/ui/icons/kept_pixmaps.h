#pragma once
// Pixmaps of symbols kept by symbol, tint, pixel size and scale. Lists paint one per row on every
// repaint: a lookup here neither resolves the symbol's file nor formats a text key, as Qt's shared
// pixmap cache would need.

#include <QHashFunctions>
#include <QPixmap>
#include <QString>
#include <QStringView>
#include <unordered_map>

namespace orvanta::ui::icons {

class KeptPixmaps {
public:
    template <typename Make> QPixmap get(QStringView symbol, QRgb tint, int pixels, qreal dpr, Make&& make)
    {
        Key key {symbol.toString(), tint, pixels, dpr};
        if (const auto found = kept_.find(key); found != kept_.end())
            return found->second;
        // A few dozen symbols in a few tints and sizes; past this a theme change has left old tints behind.
        if (kept_.size() >= 256)
            kept_.clear();
        QPixmap pixmap = make();
        kept_.emplace(std::move(key), pixmap);
        return pixmap;
    }

private:
    struct Key {
        QString symbol;
        QRgb tint = 0;
        int pixels = 0;
        qreal dpr = 1;

        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept
        {
            return qHashMulti(0, key.symbol, key.tint, key.pixels, key.dpr);
        }
    };
    std::unordered_map<Key, QPixmap, KeyHash> kept_;
};

} // namespace orvanta::ui::icons
