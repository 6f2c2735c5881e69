#include "platform/desktop/QuadCopy.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kPixelSlack = 1e-3f;
constexpr float kUvSlack = 1e-6f;

struct Axis {
    int x = 0, y = 0;  // one of (±1, 0), (0, ±1); (0, 0) when not along an axis
    bool operator==(const Axis&) const = default;
};


// Unit axis of the step a -> b, or (0,0) when it is not along exactly one axis.
Axis axisOf(SDL_FPoint a, SDL_FPoint b, float slack) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const bool alongX = std::fabs(dy) <= slack && std::fabs(dx) > slack;
    const bool alongY = std::fabs(dx) <= slack && std::fabs(dy) > slack;
    if (alongX) return {dx > 0 ? 1 : -1, 0};
    if (alongY) return {0, dy > 0 ? 1 : -1};
    return {};
}

bool closes(const SDL_FPoint (&p)[4], float slack) {
    // The fourth corner completes the parallelogram of the first three.
    return std::fabs(p[0].x + p[2].x - p[1].x - p[3].x) <= slack &&
           std::fabs(p[0].y + p[2].y - p[1].y - p[3].y) <= slack;
}

// The screen direction in which a texture coordinate grows, given which picture sides run
// along which screen axes.
Axis growth(float d01, float d12, Axis side01, Axis side12) {
    if (std::fabs(d01) > kUvSlack) return d01 > 0 ? side01 : Axis{-side01.x, -side01.y};
    if (std::fabs(d12) > kUvSlack) return d12 > 0 ? side12 : Axis{-side12.x, -side12.y};
    return {};
}

struct Placement {
    double angle;
    SDL_RendererFlip flip;
};

// SDL mirrors the picture first, then turns it clockwise (y down) about the target's centre.
bool placementFor(Axis right, Axis down, Placement& out) {
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (bool mirror : {false, true}) {
            Axis r{mirror ? -1 : 1, 0}, d{0, 1};
            for (int q = 0; q < quarter; ++q) {
                r = {-r.y, r.x};
                d = {-d.y, d.x};
            }
            if (r == right && d == down) {
                out = {90.0 * quarter, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE};
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool QuadCopy::isUpright(const SDL_FPoint (&p)[4]) {
    const Axis a = axisOf(p[0], p[1], kPixelSlack), b = axisOf(p[1], p[2], kPixelSlack);
    return a != Axis{} && b != Axis{} && a.x * b.x + a.y * b.y == 0 && closes(p, kPixelSlack);
}

bool QuadCopy::draw(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4],
                    SDL_Color color) {
    if (!isUpright(p) || !closes(uv, kUvSlack)) return false;
    const Axis side01 = axisOf(p[0], p[1], kPixelSlack), side12 = axisOf(p[1], p[2], kPixelSlack);
    // The texture rectangle must be upright too: each side changes one coordinate only.
    const bool uAlong01 = std::fabs(uv[1].y - uv[0].y) <= kUvSlack && std::fabs(uv[2].x - uv[1].x) <= kUvSlack;
    const bool vAlong01 = std::fabs(uv[1].x - uv[0].x) <= kUvSlack && std::fabs(uv[2].y - uv[1].y) <= kUvSlack;
    if (!uAlong01 && !vAlong01) return false;

    const Axis right = growth(uv[1].x - uv[0].x, uv[2].x - uv[1].x, side01, side12);
    const Axis down = growth(uv[1].y - uv[0].y, uv[2].y - uv[1].y, side01, side12);
    Placement place{};
    if (right == Axis{} || down == Axis{} || !placementFor(right, down, place)) return false;

    int texW = 0, texH = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH) != 0) return false;
    const float u0 = std::min({uv[0].x, uv[1].x, uv[2].x, uv[3].x}), u1 = std::max({uv[0].x, uv[1].x, uv[2].x, uv[3].x});
    const float v0 = std::min({uv[0].y, uv[1].y, uv[2].y, uv[3].y}), v1 = std::max({uv[0].y, uv[1].y, uv[2].y, uv[3].y});
    const SDL_Rect src{int(std::lround(u0 * texW)), int(std::lround(v0 * texH)),
                       int(std::lround(u1 * texW)) - int(std::lround(u0 * texW)),
                       int(std::lround(v1 * texH)) - int(std::lround(v0 * texH))};

    // Edges snap to whole pixels, so tiles that meet in design space meet on screen.
    const float x0 = std::round(std::min({p[0].x, p[1].x, p[2].x, p[3].x}));
    const float x1 = std::round(std::max({p[0].x, p[1].x, p[2].x, p[3].x}));
    const float y0 = std::round(std::min({p[0].y, p[1].y, p[2].y, p[3].y}));
    const float y1 = std::round(std::max({p[0].y, p[1].y, p[2].y, p[3].y}));
    if (src.w <= 0 || src.h <= 0 || x1 <= x0 || y1 <= y0) return true;  // nothing to see

    const bool quarterTurn = place.angle == 90.0 || place.angle == 270.0;
    const float w = quarterTurn ? y1 - y0 : x1 - x0, h = quarterTurn ? x1 - x0 : y1 - y0;
    const SDL_FRect dst{(x0 + x1 - w) * 0.5f, (y0 + y1 - h) * 0.5f, w, h};

    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (place.angle == 0 && place.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer, texture, &src, &dst, place.angle, nullptr, place.flip);
    return true;
}

} // namespace platform
