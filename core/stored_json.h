#pragma once
// Reading and writing the JSON documents the storage keeps (ledger file, profile list, owner
// records): outside bytes are parsed with limits so that no input can exhaust the stack or flood a
// message, and output is pretty-printed with sorted keys.

#include "core/json_support.h"

#include <string>
#include <string_view>

namespace orvanta::storedjson {

// Deepest nesting of arrays and objects accepted; the storage's own documents need fewer than ten.
inline constexpr int maxDepth = 64;

// The JSON value of `bytes`. Anything that is not one JSON value (no bytes, truncated text, invalid
// UTF-8, nesting deeper than maxDepth, a number out of range) throws a JsonDecodingError
// (dataCorrupted) with a short description.
Json parse(std::string_view bytes);

// Pretty-printed, two spaces per level, keys sorted; invalid UTF-8 in texts becomes U+FFFD.
std::string dump(const Json& value);

} // namespace orvanta::storedjson
