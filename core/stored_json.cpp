/*
 * Turns bytes into a JSON value and a JSON value back into text. For reading, nlohmann's SAX
 * parser reports each token to a builder, which forwards it to the library's own DOM builder and
 * adds a nesting count. Syntax errors, out-of-range numbers and excessive depth all leave through
 * one throwing helper, so a caller gets a whole value or an exception.
 */
#include "core/stored_json.h"

#include "core/core_texts.h"

namespace orvanta::storedjson {

namespace {

// Being noreturn lets parse_error, which returns bool, end without a return statement.
[[noreturn]] void corrupted(std::string description)
{
    throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, "", std::move(description));
}

// Builds the value like nlohmann's own DOM parser, but stops at maxDepth (the value's copy and
// the records' decoding would otherwise recurse once per level) and words errors briefly
// (nlohmann's messages quote the offending token, which can be megabytes long).
class LimitedDomBuilder {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit LimitedDomBuilder(Json& result)
        : base_(result, true)
    { }

    bool null() { return base_.null(); }
    bool boolean(bool value) { return base_.boolean(value); }
    bool number_integer(number_integer_t value) { return base_.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) { return base_.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) { return base_.number_float(value, text); }
    bool string(string_t& value) { return base_.string(value); }
    bool binary(binary_t& value) { return base_.binary(value); }
    bool key(string_t& value) { return base_.key(value); }
    bool start_object(std::size_t length)
    {
        enter();
        return base_.start_object(length);
    }
    bool end_object()
    {
        --depth_;
        return base_.end_object();
    }
    bool start_array(std::size_t length)
    {
        enter();
        return base_.start_array(length);
    }
    bool end_array()
    {
        --depth_;
        return base_.end_array();
    }
    template <typename Exception> bool parse_error(std::size_t position, const std::string&, const Exception& exception)
    {
        // 406 is nlohmann's out_of_range id for a number too large to store; the text may be valid
        // JSON, so it gets its own message.
        if (exception.id == 406)
            corrupted(coreText("I dati contengono un numero fuori dall'intervallo ammesso."));
        corrupted(
            coreText("I dati non sono in formato JSON valido (carattere %lld).", {static_cast<long long>(position)}));
    }
    // Errors leave as exceptions, so there is no error state to report.
    bool is_errored() const { return false; }

private:
    void enter()
    {
        // Counted before the base builder opens the container: with maxDepth 64, the 64th level
        // passes and the 65th throws.
        if (++depth_ > maxDepth)
            corrupted(coreText("I dati sono annidati troppo in profondità."));
    }

    Base base_;
    int depth_ = 0;
};

} // namespace

Json parse(std::string_view bytes)
{
    Json result;
    LimitedDomBuilder builder(result);
    // The final true is strict mode: anything but whitespace after the first value is an error.
    // The returned bool can be ignored because parse_error throws.
    Json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::detail::input_format_t::json, true);
    return result;
}

std::string dump(const Json& value)
{
    // With the default strict handler, dump would throw on invalid UTF-8; false leaves non-ASCII
    // characters unescaped.
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace orvanta::storedjson
