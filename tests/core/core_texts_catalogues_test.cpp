// The catalogues as written: every .po file of a domain and language is merged into one catalogue at
// build time, where the first file's value silently wins when two files give a key different values.
// These checks read the sources and fail instead.

#include "tests/core/core_texts_sources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path poRoot = fs::path(ORVANTA_SOURCE_DIR) / "resources" / "po";

struct Entry {
    std::string key; // msgctxt, a \x04 and msgid when there is a context, as gettext keys them
    std::optional<std::string> plural;
    std::vector<std::string> values; // msgstr, or msgstr[0..]
    std::string where; // file:line
};

struct PoFile {
    std::string header;
    std::vector<Entry> entries;
};

std::string unquote(const std::string& line, std::size_t from)
{
    const auto open = line.find('"', from);
    const auto close = line.rfind('"');
    std::string out;
    if (open == std::string::npos || close <= open)
        return out;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 == close) {
            out += line[i];
            continue;
        }
        const char escaped = line[++i];
        out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return out;
}

// A small reader of the .po subset the project writes: comments, msgctxt, msgid, msgid_plural, msgstr
// and msgstr[n], each with continuation lines.
PoFile readPo(const fs::path& path)
{
    PoFile file;
    std::ifstream in(path);
    std::string line;
    Entry entry;
    std::string context;
    std::string* target = nullptr;
    bool started = false;
    int number = 0;
    auto finish = [&] {
        if (!started)
            return;
        if (!context.empty())
            entry.key = context + '\x04' + entry.key;
        if (entry.key.empty())
            file.header = entry.values.empty() ? std::string() : entry.values.front();
        else
            file.entries.push_back(entry);
        entry = Entry {};
        context.clear();
        started = false;
        target = nullptr;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line.front() == '#') {
            if (line.empty())
                finish();
            continue;
        }
        if (line.front() == '"') {
            if (target != nullptr)
                *target += unquote(line, 0);
            continue;
        }
        if (line.starts_with("msgctxt ") || (line.starts_with("msgid ") && started && !entry.values.empty()))
            finish();
        if (!started) {
            started = true;
            entry.where = path.filename().string() + ":" + std::to_string(number);
        }
        if (line.starts_with("msgctxt ")) {
            context = unquote(line, 7);
            target = &context;
        } else if (line.starts_with("msgid_plural ")) {
            entry.plural = unquote(line, 12);
            target = &*entry.plural;
        } else if (line.starts_with("msgid ")) {
            entry.key = unquote(line, 5);
            target = &entry.key;
        } else if (line.starts_with("msgstr")) {
            entry.values.push_back(unquote(line, 6));
            target = &entry.values.back();
        }
    }
    finish();
    return file;
}

using Catalogue = std::vector<std::pair<fs::path, PoFile>>;

// domain → language → its files, in the build's (sorted) order.
std::map<std::string, std::map<std::string, Catalogue>> allCatalogues()
{
    std::map<std::string, std::map<std::string, Catalogue>> out;
    for (const auto& domain : fs::directory_iterator(poRoot)) {
        if (!domain.is_directory())
            continue;
        for (const auto& language : fs::directory_iterator(domain.path())) {
            if (!language.is_directory())
                continue;
            std::vector<fs::path> files;
            for (const auto& file : fs::recursive_directory_iterator(language.path()))
                if (file.path().extension() == ".po")
                    files.push_back(file.path());
            std::sort(files.begin(), files.end());
            auto& catalogue = out[domain.path().filename().string()][language.path().filename().string()];
            for (const auto& path : files)
                catalogue.emplace_back(path, readPo(path));
        }
    }
    return out;
}

std::string shown(const Entry& entry)
{
    std::string out;
    for (const auto& value : entry.values)
        out += (out.empty() ? "" : " | ") + value;
    return (entry.plural ? "[plural] " : "") + out + "  (" + entry.where + ")";
}

// Every key's entries of one catalogue, by key.
std::map<std::string, std::vector<Entry>> byKey(const Catalogue& catalogue)
{
    std::map<std::string, std::vector<Entry>> keys;
    for (const auto& [path, file] : catalogue)
        for (const auto& entry : file.entries)
            keys[entry.key].push_back(entry);
    return keys;
}

bool sameValue(const Entry& a, const Entry& b)
{
    return a.plural.has_value() == b.plural.has_value() && a.values == b.values;
}

// The placeholders of a text, as counts of text (%@) and integer (%lld, %d, …) values, positional or not.
std::pair<int, int> placeholders(const std::string& text)
{
    int texts = 0;
    int integers = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        std::size_t j = i + 1;
        if (text[j] == '%') {
            i = j;
            continue;
        }
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j < text.size() && text[j] == '$')
            ++j;
        else if (j != i + 1)
            continue;
        while (j < text.size() && text[j] == 'l')
            ++j;
        if (j < text.size() && text[j] == '@')
            ++texts;
        else if (j < text.size() && (text[j] == 'd' || text[j] == 'i' || text[j] == 'u'))
            ++integers;
    }
    return {texts, integers};
}

TEST(Catalogues, OneValuePerKeyInEachDomain)
{
    const auto catalogues = allCatalogues();
    ASSERT_TRUE(catalogues.contains("orvanta"));
    ASSERT_TRUE(catalogues.contains("orvanta-core"));
    for (const auto& [domain, languages] : catalogues) {
        for (const auto& [language, catalogue] : languages) {
            for (const auto& [key, entries] : byKey(catalogue)) {
                for (const auto& other : entries)
                    EXPECT_TRUE(sameValue(entries.front(), other))
                        << domain << "/" << language << ": «" << key << "» has two values:\n  " << shown(entries.front())
                        << "\n  " << shown(other);
            }
        }
    }
}

// The application shows core texts (errors, category and account names) beside its own: an Italian text
// in both domains reads the same in both.
TEST(Catalogues, KeysInBothDomainsHaveTheSameValue)
{
    auto catalogues = allCatalogues();
    for (const auto& [language, appCatalogue] : catalogues["orvanta"]) {
        const auto core = byKey(catalogues["orvanta-core"][language]);
        for (const auto& [key, entries] : byKey(appCatalogue)) {
            const auto found = core.find(key);
            if (found != core.end()) {
                EXPECT_TRUE(sameValue(entries.front(), found->second.front()))
                    << language << ": «" << key << "» reads differently in the two domains:\n  orvanta: "
                    << shown(entries.front()) << "\n  orvanta-core: " << shown(found->second.front());
            }
        }
    }
}

TEST(Catalogues, EveryValueKeepsTheKeysPlaceholdersAndEveryPluralHasItsForms)
{
    for (const auto& [domain, languages] : allCatalogues()) {
        for (const auto& [language, catalogue] : languages) {
            // The merged catalogue takes the first file's header: each file names the same rule.
            std::optional<std::string> rule;
            for (const auto& [path, file] : catalogue) {
                const auto at = file.header.find("Plural-Forms: ");
                ASSERT_NE(at, std::string::npos) << path << " has no Plural-Forms line in its header";
                const auto line = file.header.substr(at, file.header.find('\n', at) - at);
                if (!rule)
                    rule = line;
                EXPECT_EQ(line, *rule) << path;
            }
            ASSERT_TRUE(rule.has_value());
            const auto nplurals = rule->find("nplurals=");
            ASSERT_NE(nplurals, std::string::npos) << *rule;
            const std::size_t forms = std::stoul(rule->substr(nplurals + 9));
            for (const auto& [path, file] : catalogue) {
                for (const auto& entry : file.entries) {
                    SCOPED_TRACE(domain + "/" + language + " " + entry.where + " «" + entry.key + "»");
                    if (!entry.plural) {
                        ASSERT_EQ(entry.values.size(), 1u);
                        EXPECT_EQ(placeholders(entry.values[0]), placeholders(entry.key));
                        continue;
                    }
                    EXPECT_EQ(entry.values.size(), forms);
                    // Every form keeps the text values; the count may be left out ("Its movement moves…")
                    // or written where the Italian singular leaves it out ("1 other category").
                    const auto italian = placeholders(*entry.plural);
                    for (std::size_t form = 0; form < entry.values.size(); ++form) {
                        EXPECT_FALSE(entry.values[form].empty()) << "form " << form;
                        const auto english = placeholders(entry.values[form]);
                        EXPECT_EQ(english.first, italian.first) << "form " << form;
                        EXPECT_TRUE(english.second == italian.second || english.second + 1 == italian.second)
                            << "form " << form;
                    }
                }
            }
        }
    }
}

// Every text the sources look up by a literal key has its English value, in its form: a plural entry for
// a counted text, an entry under its context for a contextual one.
TEST(Catalogues, EveryKeyInTheSourcesHasItsEnglishValue)
{
    auto catalogues = allCatalogues();
    const auto app = byKey(catalogues["orvanta"]["en"]);
    const auto core = byKey(catalogues["orvanta-core"]["en"]);
    struct Lookup {
        const char* function;
        const std::map<std::string, std::vector<Entry>>* catalogue;
        bool twoKeys;
        bool counted;
    };
    const Lookup lookups[] = {{"appText", &app, false, false}, {"coreText", &core, false, false},
        {"appTextN", &app, true, true}, {"coreTextN", &core, true, true}, {"appTextInContext", &app, true, false}};
    std::size_t seen = 0;
    for (const Lookup& lookup : lookups) {
        for (const orvanta::test::TextCall& call : orvanta::test::textCalls(lookup.function, lookup.twoKeys)) {
            ++seen;
            const std::string key = std::string(lookup.function) == "appTextInContext"
                ? call.first + '\x04' + call.second
                : call.first;
            const auto found = lookup.catalogue->find(key);
            if (found == lookup.catalogue->end()) {
                ADD_FAILURE() << call.where << ": «" << call.first << (call.second.empty() ? "" : "» / «" + call.second)
                              << "» has no English value";
                continue;
            }
            EXPECT_EQ(found->second.front().plural.has_value(), lookup.counted)
                << call.where << ": «" << call.first << "» is looked up "
                << (lookup.counted ? "with a count but has no plural entry" : "without a count but has a plural entry");
        }
    }
    EXPECT_GT(seen, 500u); // the sources were found and read
}

// One word for each thing and English quotation marks: a value written by another hand in another word
// ("transaction" beside "movement", a "managed profile" beside "profile") or with the Italian «» fails.
TEST(Catalogues, EnglishSaysEachThingOneWayWithEnglishQuotes)
{
    struct Term {
        const char* word; // matched as a whole word, in any case
        const char* instead;
    };
    const Term terms[] = {{"transaction", "movement"}, {"transactions", "movements"}, {"managed", "profile"},
        {"contribution", "deposit"}, {"contributions", "deposits"}, {"trial", "sample data"},
        {"repetition", "recurring movement"}};
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    auto hasWord = [](const std::string& text, const std::string& word) {
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool before = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const auto end = at + word.size();
            const bool after = end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
            if (before && after)
                return true;
        }
        return false;
    };
    auto catalogues = allCatalogues();
    for (const char* domain : {"orvanta", "orvanta-core"}) {
        for (const auto& [path, file] : catalogues[domain]["en"]) {
            for (const auto& entry : file.entries) {
                for (const auto& value : entry.values) {
                    EXPECT_TRUE(value.find("«") == std::string::npos && value.find("»") == std::string::npos)
                        << entry.where << ": «" << value << "» quotes the Italian way; English uses “ ”";
                    for (const Term& term : terms)
                        EXPECT_FALSE(hasWord(lower(value), term.word))
                            << entry.where << ": «" << value << "» says \"" << term.word << "\": the book says \""
                            << term.instead << "\"";
                }
            }
        }
    }
}

} // namespace
