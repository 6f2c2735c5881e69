#pragma once
#include <map>
#include <string>
#include <tuple>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// System fonts found through fontconfig and opened with SDL_ttf. The game names "Arial"; it is
// served by Liberation Sans (or DejaVu Sans), and text with CJK characters by WenQuanYi Micro Hei
// (or whatever fontconfig offers for Chinese). Needs TTF_Init(); the main thread only.
class FontLibrary {
public:
    struct FontFile {
        std::string path;
        int index = 0;  // face in a collection (.ttc)
        bool operator<(const FontFile& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
    };

    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file for `family`, or for Chinese text when `cjk`; an empty path when none exists.
    FontFile resolve(const std::string& family, bool cjk);
    // The face at `pixelSize` (cached), or null when no font can be opened.
    TTF_Font* font(const std::string& family, bool cjk, int pixelSize);

    // Fontconfig's pick for one family name (no caching), empty when nothing matches.
    static FontFile match(const std::string& family, const char* lang);

private:
    std::map<std::pair<std::string, bool>, FontFile> m_files;
    std::map<std::pair<FontFile, int>, TTF_Font*> m_faces;
    bool m_usedFontconfig = false;
};

} // namespace platform
