#pragma once
// The same JSON text in the layouts other programs and text editors write: minified, other
// indents and separators, CRLF line ends, keys in another order, non-ASCII written as \u escapes.
// For the benchmarks and tests of reading a book whatever its layout.

#include <string>
#include <string_view>

namespace orvanta {

struct JsonLayout {
    std::string indent = "  "; // per level; with an empty `newline`, the text is on one line
    std::string newline = "\n";
    std::string colon = ": ";
    std::string beforeComma; // white space written before each comma
    bool reversedKeys = false; // every object's keys in reverse sorted order
    bool asciiOnly = false; // non-ASCII text as \u escapes
};

// `json` (valid JSON) rewritten in `layout`; texts and numbers keep their own spelling unless
// `reversedKeys` or `asciiOnly` asks for the document to be written anew.
std::string inLayout(std::string_view json, const JsonLayout& layout);

} // namespace orvanta
