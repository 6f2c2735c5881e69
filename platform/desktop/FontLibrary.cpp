#include "platform/desktop/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// Tried in order until one exists on this machine.
const std::vector<std::string>& latinFallbacks() {
    static const std::vector<std::string> names = {"Liberation Sans", "DejaVu Sans", "sans-serif"};
    return names;
}
const std::vector<std::string>& cjkFamilies() {
    static const std::vector<std::string> names = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "sans-serif"};
    return names;
}

bool readable(const FontLibrary::FontFile& f) {
    std::error_code ec;
    return !f.path.empty() && std::filesystem::is_regular_file(f.path, ec);
}

} // namespace

FontLibrary::~FontLibrary() {
    for (auto& [key, face] : m_faces)
        if (face) TTF_CloseFont(face);
    // Only file names are kept from fontconfig, so its caches can go (a later lookup starts it
    // again); left alone they would be reported as leaked at exit.
    if (m_usedFontconfig) FcFini();
}

FontLibrary::FontFile FontLibrary::match(const std::string& family, const char* lang) {
    FontFile out;
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return out;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* found = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
            out.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        }
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
    return out;
}

FontLibrary::FontFile FontLibrary::resolve(const std::string& family, bool cjk) {
    const auto key = std::make_pair(cjk ? std::string() : family, cjk);
    if (auto it = m_files.find(key); it != m_files.end()) return it->second;

    m_usedFontconfig = true;
    std::vector<std::string> tries;
    if (cjk) {
        tries = cjkFamilies();
    } else {
        tries.push_back(family.empty() ? "Arial" : family);
        tries.insert(tries.end(), latinFallbacks().begin(), latinFallbacks().end());
    }
    FontFile chosen;
    for (const std::string& name : tries) {
        FontFile f = match(name, cjk ? "zh-cn" : nullptr);
        if (readable(f)) {
            chosen = f;
            break;
        }
    }
    m_files[key] = chosen;
    return chosen;
}

TTF_Font* FontLibrary::font(const std::string& family, bool cjk, int pixelSize) {
    const FontFile file = resolve(family, cjk);
    if (file.path.empty() || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(file, pixelSize);
    if (auto it = m_faces.find(key); it != m_faces.end()) return it->second;
    TTF_Font* face = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    m_faces[key] = face;  // a failure is remembered too, so it is not retried every frame
    return face;
}

} // namespace platform
