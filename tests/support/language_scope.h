#pragma once
// Sets the text language for one test's scope and puts the previous one back, also on failure.

#include "core/core_texts.h"

#include <string>

namespace orvanta::test {

class LanguageScope {
public:
    explicit LanguageScope(const char* language)
        : saved_(textLanguage())
    {
        setTextLanguage(language);
    }
    ~LanguageScope() { setTextLanguage(saved_); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    std::string saved_;
};

} // namespace orvanta::test
