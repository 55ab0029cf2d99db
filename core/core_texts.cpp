/*
 * Finds a text's translation in a compiled gettext catalogue and fills in its values, falling back
 * to the Italian key. A lookup goes through catalogueOf, which on a domain's first use walks the
 * wanted languages and folders, reads the .mo file and keeps the outcome in the process-wide
 * State. The setters drop those outcomes, so the next lookup resolves again. One mutex guards
 * State, while loaded catalogues are immutable and shared, so searching one needs no lock. Counted
 * texts also run the catalogue's plural rule, parsed at load time, to pick a form.
 */
#include "core/core_texts.h"

#include "core/formatting.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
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

// A catalogue's Plural-Forms expression ("n != 1", "n==1 ? 0 : n%10>=2 && n%10<=4 ? 1 : 2"), the C
// subset gettext allows, parsed once into a tree of nodes.
class PluralRule {
public:
    // nullopt for a text that is not such an expression.
    static std::optional<PluralRule> parse(std::string_view text);
    // The form's index; nullopt where the expression divides by zero.
    std::optional<unsigned long long> evaluate(unsigned long long n) const { return evaluate(root_, n); }

private:
    enum class Op { number, n, negate, ternary, orOp, andOp, eq, ne, lt, gt, le, ge, add, sub, mul, div, mod };
    struct Node {
        Op op;
        unsigned long long value = 0;
        // Children are positions in nodes_, not pointers, so the tree survives nodes_ growing and
        // the rule being moved. -1 marks a child the operator does not have.
        int a = -1, b = -1, c = -1;
    };
    class Parser;
    std::optional<unsigned long long> evaluate(int node, unsigned long long n) const;

    std::vector<Node> nodes_;
    int root_ = -1;
};

// Recursive descent: ternary calls binary, binary works through its levels down to unary, and a
// parenthesis in unary starts again at ternary. A parsing step returns the position of its node,
// or -1, which is passed up to run. A failed parse leaves its nodes in rule_, so that rule has to
// be thrown away, as parse does.
class PluralRule::Parser {
public:
    Parser(std::string_view text, PluralRule& rule)
        : text_(text)
        , rule_(rule)
    {
    }
    bool run()
    {
        const int root = ternary(0);
        skipBlanks();
        // Leftover text is a failure too: "n != 1)" parses up to the parenthesis and is still
        // refused.
        if (root < 0 || at_ != text_.size())
            return false;
        rule_.root_ = root;
        return true;
    }

private:
    // Deep enough for any real rule; a hostile file cannot exhaust the stack.
    static constexpr int maxDepth = 64;

    void skipBlanks()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n'))
            ++at_;
    }
    bool take(std::string_view token)
    {
        skipBlanks();
        if (text_.substr(at_, token.size()) != token)
            return false;
        // "<" must not take the first half of "<=", "!" not that of "!=".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '='
            && (token == "<" || token == ">" || token == "!" || token == "="))
            return false;
        at_ += token.size();
        return true;
    }
    int add(Op op, int a = -1, int b = -1, int c = -1, unsigned long long value = 0)
    {
        rule_.nodes_.push_back({op, value, a, b, c});
        return static_cast<int>(rule_.nodes_.size()) - 1;
    }
    // One pair of parentheses costs nine levels of depth (ternary, seven calls of binary, unary),
    // so six nested pairs fit in 64 and a seventh is refused.
    int ternary(int depth)
    {
        if (depth > maxDepth)
            return -1;
        const int condition = binary(0, depth + 1);
        if (condition < 0 || !take("?"))
            return condition;
        const int yes = ternary(depth + 1);
        if (yes < 0 || !take(":"))
            return -1;
        const int no = ternary(depth + 1);
        return no < 0 ? -1 : add(Op::ternary, condition, yes, no);
    }
    // Binary operators by precedence level, lowest first.
    int binary(std::size_t level, int depth)
    {
        static const std::vector<std::vector<std::pair<std::string_view, Op>>> levels = {
            {{"||", Op::orOp}},
            {{"&&", Op::andOp}},
            {{"==", Op::eq}, {"!=", Op::ne}},
            {{"<=", Op::le}, {">=", Op::ge}, {"<", Op::lt}, {">", Op::gt}},
            {{"+", Op::add}, {"-", Op::sub}},
            {{"*", Op::mul}, {"/", Op::div}, {"%", Op::mod}},
        };
        if (depth > maxDepth)
            return -1;
        if (level == levels.size())
            return unary(depth + 1);
        // Operands come from the next, tighter level, so "n%10>=2" groups the % first. The loop
        // then folds to the left: "10-3-2" becomes (10-3)-2, which is 5.
        int left = binary(level + 1, depth + 1);
        while (left >= 0) {
            // The predicate itself consumes the operator it finds, leaving at_ at the right-hand
            // operand.
            const auto found = std::find_if(levels[level].begin(), levels[level].end(),
                [&](const auto& candidate) { return take(candidate.first); });
            if (found == levels[level].end())
                break;
            const int right = binary(level + 1, depth + 1);
            left = right < 0 ? -1 : add(found->second, left, right);
        }
        return left;
    }
    int unary(int depth)
    {
        if (depth > maxDepth)
            return -1;
        if (take("!")) {
            const int operand = unary(depth + 1);
            return operand < 0 ? -1 : add(Op::negate, operand);
        }
        if (take("(")) {
            const int inner = ternary(depth + 1);
            return inner < 0 || !take(")") ? -1 : inner;
        }
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return add(Op::n);
        }
        // At most nine digits are read, which rules out overflow. A tenth stays in the text, where
        // no operator matches it, and the whole parse fails.
        unsigned long long value = 0;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < 9)
            value = value * 10 + static_cast<unsigned long long>(text_[at_++] - '0');
        return at_ == start ? -1 : add(Op::number, -1, -1, -1, value);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    PluralRule& rule_;
};

std::optional<PluralRule> PluralRule::parse(std::string_view text)
{
    PluralRule rule;
    if (!Parser(text, rule).run())
        return std::nullopt;
    return rule;
}

// Walks the tree for one n, in unsigned arithmetic that wraps below zero. For "n==1 ? 0 : n%10>=2
// && n%10<=4 ? 1 : 2" and n = 23, the first test gives 0, 23%10 is 3 and passes both bounds, so
// the form is 1.
std::optional<unsigned long long> PluralRule::evaluate(int index, unsigned long long n) const
{
    const Node& node = nodes_[static_cast<std::size_t>(index)];
    if (node.op == Op::number)
        return node.value;
    if (node.op == Op::n)
        return n;
    const auto a = evaluate(node.a, n);
    if (!a)
        return std::nullopt;
    switch (node.op) {
    case Op::negate:
        return *a == 0 ? 1 : 0;
    // Only the chosen branch is evaluated, and || and && stop early below, so "n ? 10/n : 0" gives
    // 0 for n = 0 instead of failing.
    case Op::ternary:
        return evaluate(*a != 0 ? node.b : node.c, n);
    case Op::orOp:
        if (*a != 0)
            return 1;
        break;
    case Op::andOp:
        if (*a == 0)
            return 0;
        break;
    default:
        break;
    }
    const auto b = evaluate(node.b, n);
    if (!b)
        return std::nullopt;
    switch (node.op) {
    case Op::orOp:
    case Op::andOp:
        return *b != 0 ? 1 : 0;
    case Op::eq:
        return *a == *b ? 1 : 0;
    case Op::ne:
        return *a != *b ? 1 : 0;
    case Op::lt:
        return *a < *b ? 1 : 0;
    case Op::gt:
        return *a > *b ? 1 : 0;
    case Op::le:
        return *a <= *b ? 1 : 0;
    case Op::ge:
        return *a >= *b ? 1 : 0;
    case Op::add:
        return *a + *b;
    case Op::sub:
        return *a - *b;
    case Op::mul:
        return *a * *b;
    case Op::div:
        return *b == 0 ? std::nullopt : std::optional(*a / *b);
    case Op::mod:
        return *b == 0 ? std::nullopt : std::optional(*a % *b);
    default:
        return std::nullopt;
    }
}

// The rule of a catalogue's header: "Plural-Forms: nplurals=2; plural=(n != 1);".
struct PluralForms {
    unsigned long long count = 2;
    std::optional<PluralRule> rule; // nullopt: n != 1

    // An answer outside the declared forms is discarded like a missing one. With two forms and the
    // rule "n-2", n = 1 wraps to a huge number, so the n != 1 fallback gives 0.
    unsigned long long index(unsigned long long n) const
    {
        const auto chosen = rule ? rule->evaluate(n) : std::nullopt;
        if (chosen && *chosen < count)
            return *chosen;
        return n != 1 ? 1 : 0;
    }
};

// Returns the defaults whole, two forms chosen by n != 1, unless both parts can be read: a count
// without a usable expression is not kept.
PluralForms readPluralForms(std::string_view header)
{
    PluralForms forms;
    const auto line = header.find("Plural-Forms:");
    if (line == std::string_view::npos)
        return forms;
    std::string_view field = header.substr(line + 13);
    field = field.substr(0, field.find('\n'));
    const auto nplurals = field.find("nplurals=");
    const auto plural = field.find("plural=", nplurals == std::string_view::npos ? 0 : nplurals + 9);
    if (nplurals == std::string_view::npos || plural == std::string_view::npos)
        return forms;
    unsigned long long count = 0;
    // Stops once the count reaches 100, so a long run of digits cannot overflow it: "12345" gives
    // 123.
    for (std::size_t i = nplurals + 9; i < field.size() && field[i] >= '0' && field[i] <= '9' && count < 100; ++i)
        count = count * 10 + static_cast<unsigned long long>(field[i] - '0');
    std::string_view expression = field.substr(plural + 7);
    expression = expression.substr(0, expression.find(';'));
    auto rule = PluralRule::parse(expression);
    if (count == 0 || !rule)
        return forms;
    forms.count = count;
    forms.rule = std::move(rule);
    return forms;
}

struct Catalogue {
    // Looked up by string_view: no copy of the key per lookup. A plural entry is keyed by its singular
    // and holds its forms separated by NULs, as the file does.
    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> entries;
    PluralForms pluralForms;
};
using CataloguePtr = std::shared_ptr<const Catalogue>;

constexpr std::uintmax_t maxCatalogueBytes = 64u * 1024u * 1024u;

// The caller must have checked that offset + 4 lies within bytes. memcpy copes with offsets that
// are not aligned for a 32-bit read.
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
    // 28 bytes hold the header's seven 32-bit words, so the reads at offsets 0 to 16 below stay
    // within the buffer.
    if (error || size < 28 || size > maxCatalogueBytes)
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return nullptr;

    // Read in the host's byte order: if the magic number appears reversed, the file was written in
    // the other order and its remaining words need swapping.
    const uint32_t magic = readWord(bytes, 0, false);
    bool swapped;
    if (magic == 0x950412deU)
        swapped = false;
    else if (magic == 0xde120495U)
        swapped = true;
    else
        return nullptr;
    // Widened to 64 bits so that count * 8 and the sums in the checks cannot wrap. The check
    // covers both tables whole, which is what lets stringAt read their words unchecked.
    const uint64_t count = readWord(bytes, 8, swapped);
    const uint64_t originals = readWord(bytes, 12, swapped);
    const uint64_t translations = readWord(bytes, 16, swapped);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return nullptr;

    // A string of the table: [length, offset], NUL-terminated in the file. A plural entry's original is
    // "singular\0plural", its translation the forms one after another with a NUL between.
    auto stringAt = [&](uint64_t table, uint64_t index) -> std::optional<std::string> {
        const uint64_t length = readWord(bytes, static_cast<std::size_t>(table + index * 8), swapped);
        const uint64_t offset = readWord(bytes, static_cast<std::size_t>(table + index * 8 + 4), swapped);
        if (offset + length > bytes.size())
            return std::nullopt;
        return std::string(bytes.data() + offset, static_cast<std::size_t>(length));
    };

    auto catalogue = std::make_shared<Catalogue>();
    catalogue->entries.reserve(static_cast<std::size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        auto key = stringAt(originals, i);
        auto value = stringAt(translations, i);
        if (!key || !value)
            return nullptr;
        // Cut to the singular, which lookupTextN searches for; the value keeps its NULs, by which
        // the forms are told apart.
        if (const auto nul = key->find('\0'); nul != std::string::npos)
            key->resize(nul);
        if (key->empty()) {
            catalogue->pluralForms = readPluralForms(*value);
            continue;
        }
        // Leaving these out makes lookups fall back to the Italian key, and guarantees that a
        // stored value is not empty, which lookupText needs for front().
        if (value->empty() || *value == std::string(value->size(), '\0')) // untranslated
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
        // Empty entries add nothing, since languageForms returns no forms for them: "en_GB::fr"
        // gives en_GB, en, fr.
        while (start <= entries.size()) {
            const auto colon = entries.find(':', start);
            add(entries.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos)
                break;
            start = colon + 1;
        }
    }
    // Only the first variable that is set and not empty counts, even if it names no language: with
    // LC_ALL=C, LANG is not consulted. LANGUAGE's entries are already in the list and stay.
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

// The mutex guards all the other fields. byDomain remembers failed searches too, so a catalogue
// installed later is noticed only after a setter has cleared the map.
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
    // For a program in /opt/app/bin this gives /opt/app/share/locale.
    if (const auto exe = executableFolder(); !exe.empty())
        folders.push_back((std::filesystem::path(exe) / ".." / "share" / "locale").lexically_normal().string());
    return folders;
}

Resolved resolve(const State& s, std::string_view domain)
{
    const auto folders = searchFolders(s);
    // Languages come before folders: an en_GB catalogue in the last folder wins over an en one in
    // the first.
    for (const auto& language : wantedLanguages(s.language)) {
        // Italian needs no file, as the keys are the texts, and it ends the search: with
        // LANGUAGE=it:en the English catalogue is not tried.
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

// The caller must hold s.mutex and copy what it needs before releasing it, because the setters
// clear the map the reference points into. A domain's first call reads the file under the lock, so
// other lookups wait for it.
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

// The argument's own type decides how it is written, not the placeholder: substituteCounted relies
// on this to put a grouped count, passed as text, where the form says %lld.
void appendArgument(std::string& out, const TextArgument& argument)
{
    if (const auto* text = std::get_if<std::string>(&argument))
        out += *text;
    else
        out += std::to_string(std::get<long long>(argument));
}

// Returns a shared pointer, so a lookup can go on reading its catalogue after the lock is
// released, even if a setter drops it from the cache meanwhile.
CataloguePtr catalogueOf(const char* domain)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return resolvedLocked(s, domain == nullptr ? "" : domain).catalogue;
}

std::string substituteArguments(std::string_view pattern, std::span<const TextArgument> arguments);

} // namespace

std::string lookupText(const char* domain, std::string_view italianKey)
{
    if (const CataloguePtr catalogue = catalogueOf(domain)) {
        const auto found = catalogue->entries.find(italianKey);
        if (found != catalogue->entries.end() && found->second.front() != '\0')
            return found->second.substr(0, found->second.find('\0'));
    }
    return std::string(italianKey);
}

std::string lookupTextInContext(const char* domain, std::string_view context, std::string_view italianKey)
{
    // gettext keys an entry with a context as the context, an EOT byte and the text.
    const std::string key = std::string(context) + '\x04' + std::string(italianKey);
    const std::string found = lookupText(domain, key);
    // lookupText hands back its own key when it finds nothing, so the joined key coming back means
    // no entry, and the context must not show up in the text. An entry without the context is not
    // tried.
    return found == key ? std::string(italianKey) : found;
}

// Adding 1 before negating and again afterwards keeps the lowest long long from overflowing: -5
// becomes 4, then 5.
std::string lookupTextN(const char* domain, std::string_view singularKey, std::string_view pluralKey, long long count)
{
    // gettext counts are unsigned; a negative count takes the form of its size.
    const unsigned long long n
        = count < 0 ? static_cast<unsigned long long>(-(count + 1)) + 1 : static_cast<unsigned long long>(count);
    if (const CataloguePtr catalogue = catalogueOf(domain)) {
        const auto found = catalogue->entries.find(singularKey);
        if (found != catalogue->entries.end()) {
            // The index-th of the NUL-separated forms; an entry without it falls back to Italian.
            std::string_view forms = found->second;
            // Drops one form per step: with "a", "b" and "c" stored and index 2, "a" and then "b"
            // go. Running out of forms leaves an empty view, which is passed over below.
            for (auto index = catalogue->pluralForms.index(n); index > 0; --index) {
                const auto nul = forms.find('\0');
                forms = nul == std::string_view::npos ? std::string_view() : forms.substr(nul + 1);
            }
            if (const auto form = forms.substr(0, forms.find('\0')); !form.empty())
                return std::string(form);
        }
    }
    // Zero takes the plural; -1 takes the singular, since n is its size.
    return std::string(n == 1 ? singularKey : pluralKey);
}

std::string countText(long long count)
{
    return format::number(Decimal(count), 0, 0);
}

std::string substituteCounted(std::string_view form, long long count, std::initializer_list<TextArgument> arguments)
{
    std::vector<TextArgument> all;
    all.reserve(arguments.size() + 1);
    // The count goes in first, so the caller's own arguments start at position 2. A form that
    // leaves the count out must number its placeholders, or a bare %@ would take the count.
    all.emplace_back(countText(count));
    all.insert(all.end(), arguments.begin(), arguments.end());
    return substituteArguments(form, all);
}

std::string coreTextN(std::string_view singularKey, std::string_view pluralKey, long long count,
    std::initializer_list<TextArgument> arguments)
{
    return substituteCounted(lookupTextN("orvanta-core", singularKey, pluralKey, count), count, arguments);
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
    return substituteArguments(pattern, std::span<const TextArgument>(arguments.begin(), arguments.size()));
}

namespace {

// Goes through the pattern once and appends to out, so a percent sign inside an inserted value is
// not read as a placeholder. Numbered placeholders do not advance the counter of the unnumbered
// ones: "%2$@ %@" with "a" and "b" gives "b a".
std::string substituteArguments(std::string_view pattern, std::span<const TextArgument> arguments)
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
        // Three digits at most, so stoul below cannot go out of range. Digits without a $ after
        // them are no position, and "%5d" is kept as written.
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
        // Positions count from 1. "%0$@" wraps here to the largest index and is turned away by the
        // check below.
        std::size_t index = position ? *position - 1 : nextArgument;
        if (conversionEnd == 0 || (position && *position == 0) || index >= arguments.size()) {
            // Not a placeholder we know, or no value for it: keep the text as written.
            out += c;
            // Only the percent sign is consumed; the rest of "%.2f" is then copied as ordinary
            // text.
            ++i;
            continue;
        }
        appendArgument(out, arguments[index]);
        if (!position)
            ++nextArgument;
        i = conversionEnd;
    }
    return out;
}

} // namespace

// The folder is remembered but not searched while setCatalogueSearchPath has a list in force.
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

// May read the catalogue from disk, as a first lookup would. It answers for the core's domain
// only; another domain may have resolved to a different language.
std::string resolvedTextLanguage()
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    return resolvedLocked(s, "orvanta-core").language;
}

} // namespace orvanta
