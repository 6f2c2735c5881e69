#pragma once
#include <string>

namespace platform {

// SDL, SDL_image and SDL_ttf for the lifetime of a runtime. With `video` false nothing needs a
// display (offscreen pictures, tests). Everything SDL-made must be gone before this is.
class SdlLibraries {
public:
    explicit SdlLibraries(bool video);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    bool ok() const { return m_ok; }
    const std::string& error() const { return m_error; }

private:
    bool m_ok = false;
    bool m_sdl = false;
    bool m_image = false;
    bool m_ttf = false;
    std::string m_error;
};

} // namespace platform
