/*
 * Rewrites a JSON text by walking its characters once, dropping the white space between tokens and
 * writing the layout's own in its place. Quoted texts are copied whole, so nothing inside them is
 * taken for structure. If the layout wants reversed keys or ASCII only, the document is first
 * parsed and dumped compactly, and the walk then runs over that dump. The walk does not validate:
 * it counts on brackets that match and texts that are closed.
 */
#include "bench/support/json_layouts.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace orvanta {

namespace {

// nlohmann::json keeps an object's keys sorted, while ordered_json keeps them as inserted.
// Inserting from the last member to the first therefore gives descending keys, at each depth
// through the recursion; arrays keep their order.
nlohmann::ordered_json reversed(const nlohmann::json& value)
{
    if (value.is_object()) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        std::vector<std::pair<std::string, const nlohmann::json*>> members;
        for (const auto& [key, member] : value.items())
            members.emplace_back(key, &member);
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            object[it->first] = reversed(*it->second);
        return object;
    }
    if (value.is_array()) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const nlohmann::json& element : value)
            array.push_back(reversed(element));
        return array;
    }
    // Integers are copied by their own 64-bit type, since passing them through a double would lose
    // digits above 2^53.
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::number_integer:
        return value.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned:
        return value.get<std::uint64_t>();
    case nlohmann::json::value_t::number_float:
        return value.get<double>();
    case nlohmann::json::value_t::boolean:
        return value.get<bool>();
    default:
        return nullptr;
    }
}

// Copies the text starting at json[at] (its opening quote) and returns the index after it.
std::size_t copyText(std::string_view json, std::size_t at, std::string& out)
{
    // A backslash takes the next character with it, so an escaped quote does not end the text: in
    // "a\"b" `end` goes 1, 2, 4, 5 and the index returned is 6.
    std::size_t end = at + 1;
    while (json[end] != '"')
        end += json[end] == '\\' ? 2 : 1;
    out.append(json.substr(at, end + 1 - at));
    return end + 1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

std::string inLayout(std::string_view json, const JsonLayout& layout)
{
    std::string rewritten;
    if (layout.reversedKeys || layout.asciiOnly) {
        const nlohmann::json document = nlohmann::json::parse(json);
        rewritten = layout.reversedKeys ? reversed(document).dump(-1, ' ', layout.asciiOnly)
                                        : document.dump(-1, ' ', layout.asciiOnly);
        // The view now points into `rewritten`, which is declared outside this block so that it
        // lives until the walk ends.
        json = rewritten;
    }
    std::string out;
    out.reserve(json.size() + json.size() / 4);
    unsigned depth = 0;
    const auto lineBreak = [&] {
        out += layout.newline;
        for (unsigned i = 0; i < depth; ++i)
            out += layout.indent;
    };
    std::size_t at = 0;
    while (at < json.size()) {
        const char c = json[at];
        if (c == '"') {
            at = copyText(json, at, out);
            continue;
        }
        ++at;
        if (isSpace(c))
            continue;
        if (c == '{' || c == '[') {
            // An empty object or array is written closed at once, "{ }" as "{}", with no line
            // break and no change of depth.
            std::size_t next = at;
            while (next < json.size() && isSpace(json[next]))
                ++next;
            if (next < json.size() && (json[next] == '}' || json[next] == ']')) {
                out += c;
                out += json[next];
                at = next + 1;
                continue;
            }
            out += c;
            ++depth;
            lineBreak();
        } else if (c == '}' || c == ']') {
            // Lowered before the break, so the bracket lines up with the line that opened it.
            --depth;
            lineBreak();
            out += c;
        } else if (c == ',') {
            out += layout.beforeComma;
            out += ',';
            lineBreak();
        } else if (c == ':') {
            out += layout.colon;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace orvanta
