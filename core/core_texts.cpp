#include "core/core_texts.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#ifndef ORVANTA_LOCALE_DIR
#define ORVANTA_LOCALE_DIR ""
#endif

namespace orvanta {

namespace {

// Compiled gettext catalogues are read directly rather than through libintl, so the choice of
// language is ours alone and never depends on the process's setlocale state (a C locale would make
// gettext ignore every catalogue).
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view> {}(key); }
};

struct Catalogue {
    // Looked up by string_view: no copy of the key per lookup.
    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> entries;
};
using CataloguePtr = std::shared_ptr<const Catalogue>;

constexpr std::uintmax_t maxCatalogueBytes = 64u * 1024u * 1024u;

uint32_t readWord(const std::string& bytes, std::size_t offset, bool swapped)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, 4);
    if (swapped)
        word = __builtin_bswap32(word);
    return word;
}

// Reads a .mo file; nullptr when the file is absent or not a well-formed catalogue.
CataloguePtr readCatalogue(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size < 28 || size > maxCatalogueBytes)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return nullptr;

    const uint32_t magic = readWord(bytes, 0, false);
    bool swapped;
    if (magic == 0x950412deU)
        swapped = false;
    else if (magic == 0xde120495U)
        swapped = true;
    else
        return nullptr;
    const uint64_t count = readWord(bytes, 8, swapped);
    const uint64_t originals = readWord(bytes, 12, swapped);
    const uint64_t translations = readWord(bytes, 16, swapped);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return nullptr;

    // A string of the table: [length, offset], NUL-terminated in the file. Plural forms follow the
    // first NUL; only the first form is used.
    auto stringAt = [&](uint64_t table, uint64_t index) -> std::optional<std::string> {
        const uint64_t length = readWord(bytes, static_cast<std::size_t>(table + index * 8), swapped);
        const uint64_t offset = readWord(bytes, static_cast<std::size_t>(table + index * 8 + 4), swapped);
        if (offset + length > bytes.size())
            return std::nullopt;
        std::string text(bytes.data() + offset, static_cast<std::size_t>(length));
        if (const auto nul = text.find('\0'); nul != std::string::npos)
            text.resize(nul);
        return text;
    };

    auto catalogue = std::make_shared<Catalogue>();
    catalogue->entries.reserve(static_cast<std::size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        auto key = stringAt(originals, i);
        auto value = stringAt(translations, i);
        if (!key || !value)
            return nullptr;
        if (key->empty() || value->empty()) // the header entry, or an untranslated one
            continue;
        catalogue->entries.emplace(std::move(*key), std::move(*value));
    }
    return catalogue;
}

std::string executableFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return exe.parent_path().string();
}

// "en_GB.UTF-8@euro" → {"en_GB", "en"}; C and POSIX name no language.
std::vector<std::string> languageForms(std::string name)
{
    if (const auto cut = name.find_first_of(".@"); cut != std::string::npos)
        name.resize(cut);
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    std::vector<std::string> forms {name};
    if (const auto underscore = name.find('_'); underscore != std::string::npos && underscore > 0)
        forms.push_back(name.substr(0, underscore));
    return forms;
}

// Languages asked for, most wanted first: the chosen one, or LANGUAGE's list, then the first of
// LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string> wantedLanguages(const std::string& chosen)
{
    std::vector<std::string> wanted;
    auto add = [&](const std::string& name) {
        for (auto& form : languageForms(name))
            wanted.push_back(std::move(form));
    };
    if (!chosen.empty()) {
        add(chosen);
        return wanted;
    }
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr) {
        std::string entries(list);
        std::size_t start = 0;
        while (start <= entries.size()) {
            const auto colon = entries.find(':', start);
            add(entries.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            add(value);
            break;
        }
    }
    return wanted;
}

struct Resolved {
    CataloguePtr catalogue; // nullptr: Italian, the keys themselves
    std::string language;
};

struct State {
    std::mutex mutex;
    std::string firstFolder;
    std::optional<std::vector<std::string>> searchPath;
    std::string language;
    std::map<std::string, Resolved, std::less<>> byDomain;
};

State& state()
{
    static State instance;
    return instance;
}

std::vector<std::string> searchFolders(const State& s)
{
    if (s.searchPath)
        return *s.searchPath;
    std::vector<std::string> folders;
    if (!s.firstFolder.empty())
        folders.push_back(s.firstFolder);
    if (std::strlen(ORVANTA_LOCALE_DIR) > 0)
        folders.emplace_back(ORVANTA_LOCALE_DIR);
    if (const auto exe = executableFolder(); !exe.empty())
        folders.push_back((std::filesystem::path(exe) / ".." / "share" / "locale").lexically_normal().string());
    return folders;
}

Resolved resolve(const State& s, std::string_view domain)
{
    const auto folders = searchFolders(s);
    for (const auto& language : wantedLanguages(s.language)) {
        if (language == "it" || language.starts_with("it_"))
            return {nullptr, "it"};
        for (const auto& folder : folders) {
            const auto path = std::filesystem::path(folder) / language / "LC_MESSAGES" / (std::string(domain) + ".mo");
            if (auto catalogue = readCatalogue(path))
                return {std::move(catalogue), language};
        }
    }
    return {nullptr, "it"};
}

const Resolved& resolvedLocked(State& s, std::string_view domain)
{
    auto found = s.byDomain.find(domain);
    if (found == s.byDomain.end())
        found = s.byDomain.emplace(std::string(domain), resolve(s, domain)).first;
    return found->second;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void appendArgument(std::string& out, const TextArgument& argument)
{
    if (const auto* text = std::get_if<std::string>(&argument))
        out += *text;
    else
        out += std::to_string(std::get<long long>(argument));
}

} // namespace

std::string lookupText(const char* domain, std::string_view italianKey)
{
    CataloguePtr catalogue;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        catalogue = resolvedLocked(s, domain == nullptr ? "" : domain).catalogue;
    }
    if (catalogue) {
        const auto found = catalogue->entries.find(italianKey);
        if (found != catalogue->entries.end())
            return found->second;
    }
    return std::string(italianKey);
}

std::string coreText(std::string_view italianKey)
{
    return lookupText("orvanta-core", italianKey);
}

std::string coreText(std::string_view italianKey, std::initializer_list<TextArgument> arguments)
{
    return substitute(coreText(italianKey), arguments);
}

std::string substitute(std::string_view pattern, std::initializer_list<TextArgument> arguments)
{
    std::string out;
    out.reserve(pattern.size() + 16 * arguments.size());
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            ++i;
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // %[n$](@|d|i|u|ld|li|lu|lld|lli|llu)
        std::size_t j = i + 1;
        std::optional<std::size_t> position;
        std::size_t digitsEnd = j;
        while (digitsEnd < pattern.size() && isDigit(pattern[digitsEnd]) && digitsEnd - j < 3)
            ++digitsEnd;
        if (digitsEnd > j && digitsEnd < pattern.size() && pattern[digitsEnd] == '$') {
            position = std::stoul(std::string(pattern.substr(j, digitsEnd - j)));
            j = digitsEnd + 1;
        }
        std::size_t conversionEnd = 0;
        if (j < pattern.size() && pattern[j] == '@') {
            conversionEnd = j + 1;
        } else {
            std::size_t k = j;
            while (k < pattern.size() && k - j < 2 && pattern[k] == 'l')
                ++k;
            if (k < pattern.size() && (pattern[k] == 'd' || pattern[k] == 'i' || pattern[k] == 'u'))
                conversionEnd = k + 1;
        }
        std::size_t index = position ? *position - 1 : nextArgument;
        if (conversionEnd == 0 || (position && *position == 0) || index >= arguments.size()) {
            // Not a placeholder we know, or no value for it: keep the text as written.
            out += c;
            ++i;
            continue;
        }
        appendArgument(out, *(arguments.begin() + index));
        if (!position)
            ++nextArgument;
        i = conversionEnd;
    }
    return out;
}

void setCatalogueFolder(std::string folder)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.firstFolder = std::move(folder);
    s.byDomain.clear();
}

void setCatalogueSearchPath(std::optional<std::vector<std::string>> folders)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.searchPath = std::move(folders);
    s.byDomain.clear();
}

void setTextLanguage(std::string languageCode)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.language = std::move(languageCode);
    s.byDomain.clear();
}

std::string textLanguage()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.language;
}

std::string resolvedTextLanguage()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return resolvedLocked(s, "orvanta-core").language;
}

} // namespace orvanta
