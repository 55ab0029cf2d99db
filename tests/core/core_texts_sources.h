#pragma once
// The texts the sources look up: each call of a lookup function whose key is a string literal (adjacent
// literals joined as the compiler joins them), with what follows the key up to the end of the statement.
// Keys built elsewhere (tables of keys looked up in a loop) are not seen.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvanta::test {

struct TextCall {
    std::string function;
    std::string first; // the key (the singular for counted lookups, the context for contextual ones)
    std::string second; // the plural key, or the key of a contextual lookup; empty otherwise
    std::string where; // the file, relative to the source folder
    std::string rest; // what follows the literals, up to the end of the statement
};

namespace detail {

// Joined literals from `at`; stops at the first thing that is not a literal or white space.
inline std::string literalsAt(const std::string& text, std::size_t& at)
{
    std::string joined;
    for (;;) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        if (at >= text.size() || text[at] != '"')
            return joined;
        for (++at; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] == '\\' && at + 1 < text.size()) {
                ++at;
                joined += text[at] == 'n' ? '\n' : text[at];
                continue;
            }
            joined += text[at];
        }
        ++at;
    }
}

} // namespace detail

// Every call of `function(` with a literal key in core/ and app/. `twoKeys`: the call takes two literals
// (the counted lookups' singular and plural, the contextual lookup's context and key).
inline std::vector<TextCall> textCalls(const std::string& function, bool twoKeys)
{
    std::vector<TextCall> found;
    const std::string needle = function + "(";
    const std::filesystem::path root(ORVANTA_SOURCE_DIR);
    for (const char* folder : {"core", "app"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string text = buffer.str();
            for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
                // "appText(" is not "myAppText(".
                if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
                    continue;
                std::size_t next = at + needle.size();
                TextCall call {function, detail::literalsAt(text, next), {},
                    std::filesystem::relative(entry.path(), root).string(), {}};
                if (call.first.empty())
                    continue; // a declaration, or a key that is not a literal
                if (twoKeys) {
                    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                        ++next;
                    if (next < text.size() && text[next] == ',')
                        ++next;
                    call.second = detail::literalsAt(text, next);
                }
                call.rest = text.substr(next, text.find(';', next) - next);
                found.push_back(call);
            }
        }
    }
    return found;
}

} // namespace orvanta::test
