#pragma once
// Base of every error the core throws at its callers. Each family (LedgerError, CategoryError, …) is an
// enumeration carried by a subclass; what() is the message already looked up in the core catalogue.

#include <stdexcept>
#include <string>

namespace orvanta {

class CoreError : public std::runtime_error {
public:
    explicit CoreError(const std::string& localizedMessage) : std::runtime_error(localizedMessage) { }
    const char* description() const noexcept { return what(); }
};

// A family of errors: `Code` is the enumeration, `describe(code, detail)` gives the localised message.
// `detail` carries the inserted value for codes whose message has a placeholder (a name, a count).
template <typename Code, std::string (*Describe)(Code, const std::string&)>
class CodedError : public CoreError {
public:
    explicit CodedError(Code code, std::string detail = {})
        : CoreError(Describe(code, detail)), code_(code), detail_(std::move(detail)) { }
    Code code() const noexcept { return code_; }
    const std::string& detail() const noexcept { return detail_; }

private:
    Code code_;
    std::string detail_;
};

} // namespace orvanta
