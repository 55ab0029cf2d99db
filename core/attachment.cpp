/*
 * Hashes an attachment record and turns it to and from JSON; decode reads the same five keys that
 * encode writes, so a key renamed in one must be renamed in the other.
 */
#include "core/attachment.h"

#include "core/hash_combine.h"

namespace orvanta {

// Covers the same five fields that the defaulted == compares, so equal records hash alike.
std::size_t Attachment::hash() const
{
    std::size_t seed = 0;
    hashFeed(seed, id);
    hashFeed(seed, originalName);
    hashFeed(seed, storedName);
    hashFeed(seed, byteCount);
    hashFeed(seed, addedAt.time_since_epoch().count());
    return seed;
}

Json Attachment::encode() const
{
    return Json {
        {"id", id.toString()},
        {"originalName", originalName},
        {"storedName", storedName},
        {"byteCount", byteCount},
        {"addedAt", encodeDate(addedAt)},
    };
}

Attachment Attachment::decode(const Json& json)
{
    json::expectObject(json, "attachments");
    Attachment a;
    a.id = json::requiredUuid(json, "id");
    a.originalName = json::requiredString(json, "originalName");
    a.storedName = json::requiredString(json, "storedName");
    a.byteCount = json::requiredInteger(json, "byteCount");
    a.addedAt = json::requiredDate(json, "addedAt");
    return a;
}

} // namespace orvanta
