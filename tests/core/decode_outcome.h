#pragma once
// What reading a ledger text comes to, as a value two readers' results can be compared by.

#include "core/json_support.h"
#include "core/ledger_file.h"

#include <string>
#include <string_view>
#include <variant>

namespace orvanta::testing {

// The outcome of reading a text: the book, or the error's kind and message.
template <typename Decode> std::variant<LedgerData, std::string> outcome(Decode&& decode, std::string_view text)
{
    try {
        return decode(text);
    } catch (const LedgerFormatError& error) {
        return std::string("newer: ") + error.what();
    } catch (const JsonDecodingError& error) {
        return std::string("decoding: ") + error.what();
    }
}

} // namespace orvanta::testing
