#pragma once
#include <string>

struct SDL_Surface;

namespace platform {

// A picture saved as a PNG file so that a save that fails leaves nothing behind: encoded in
// memory, then written whole through FileReplace.
class PngFile {
public:
    // False with the reason in `why` when the file could not be written; then no file of that
    // name (nor a temporary one) has been made or changed.
    static bool save(SDL_Surface* surface, const std::string& path, std::string& why);

private:
    static bool encode(SDL_Surface* surface, std::string& bytes, std::string& why);
};

} // namespace platform
