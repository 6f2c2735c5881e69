#pragma once
#include <SDL2/SDL.h>

namespace platform {

// SDL's software renderer maps textures onto triangles a pixel off here and there (rows
// repeated mid-picture, seams between neighbouring tiles) and cannot turn a picture by a
// quarter when two triangles form an upright rectangle. Its picture copy is exact, so on that
// renderer every one-colour quad that is an upright rectangle, straight or turned by quarters
// and mirrored, is drawn as a copy with edges snapped to whole pixels.
class QuadCopy {
public:
    // Corners in output pixels in order around the quad (bottom-left, bottom-right, top-right,
    // top-left of the picture), texture coordinates 0..1. false: not such a quad, nothing drawn.
    static bool draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FPoint (&corner)[4],
                     const SDL_FPoint (&uv)[4], SDL_Color color);

    // Are the corners an upright rectangle (sides along the pixel axes)?
    static bool isUpright(const SDL_FPoint (&corner)[4]);
};

} // namespace platform
