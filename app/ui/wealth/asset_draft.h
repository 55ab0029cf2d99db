#pragma once
// The editable form of an asset. A new one starts as a car with no value; one made from a stored asset
// carries its valuations through unchanged (the value field is only for a new asset).

#include "core/asset.h"
#include "core/uuid.h"

#include <QString>
#include <vector>

namespace orvanta::ui {

struct AssetDraft {
    Uuid id;
    bool isNew = true;
    QString name; // as typed; the core trims it
    QString symbol = QStringLiteral("car");
    QString valueText; // today's value, new assets only
    std::vector<Asset::Valuation> valuations;

    static AssetDraft fresh()
    {
        AssetDraft draft;
        draft.id = Uuid::random();
        return draft;
    }
    static AssetDraft from(const Asset& asset)
    {
        AssetDraft draft;
        draft.id = asset.id;
        draft.isNew = false;
        draft.name = QString::fromStdString(asset.name);
        draft.symbol = QString::fromStdString(asset.symbol);
        draft.valuations = asset.valuations;
        return draft;
    }
};

} // namespace orvanta::ui
