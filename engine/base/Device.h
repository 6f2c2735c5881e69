#pragma once
#include <string>

namespace engine {

enum class LanguageType { English, Chinese, Other };

// The device language, read from the environment (LC_ALL, LC_MESSAGES, LANG) unless a
// runtime or test has set an override.
class Device {
public:
    static LanguageType getLanguage();
    static void setLanguageOverride(LanguageType lang);
    static void clearLanguageOverride();
    // "zh..." is Chinese, "en..." English, anything else Other.
    static LanguageType languageFromLocale(const std::string& locale);
};

} // namespace engine
