/*
 * Picks the language from the override if one is set, otherwise from the prefix of the first
 * non-empty locale variable, with English when there is none.
 */
#include "engine/base/Device.h"

#include <cstdlib>
#include <optional>

namespace engine {

namespace {
std::optional<LanguageType>& languageOverride() {
    static std::optional<LanguageType> value;
    return value;
}
} // namespace

LanguageType Device::languageFromLocale(const std::string& locale) {
    if (locale.rfind("zh", 0) == 0) return LanguageType::Chinese;
    if (locale.rfind("en", 0) == 0) return LanguageType::English;
    return LanguageType::Other;
}

LanguageType Device::getLanguage() {
    if (languageOverride()) return *languageOverride();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The first non-empty variable decides even when unrecognised: LC_ALL=C gives Other, and
        // LANG is not consulted.
        if (v && *v) return languageFromLocale(v);
    }
    return LanguageType::English;
}

void Device::setLanguageOverride(LanguageType lang) { languageOverride() = lang; }
void Device::clearLanguageOverride() { languageOverride().reset(); }

} // namespace engine
