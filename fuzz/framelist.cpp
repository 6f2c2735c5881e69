// Frame lists (texture-packer property lists) over a texture of unknown size, a big one and a
// small one: every frame added must be findable, non-negative and, when the size is known,
// lie on the texture.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool isFinite(const engine::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

void checkFrame(const engine::SpriteFrame& frame, const engine::Texture2D& texture) {
    const engine::Rect& r = frame.rect();
    FUZZ_CHECK(isFinite(r));
    FUZZ_CHECK(r.origin.x >= 0 && r.origin.y >= 0 && r.size.width >= 0 && r.size.height >= 0);
    FUZZ_CHECK(frame.originalSize().width >= 0 && frame.originalSize().height >= 0);
    FUZZ_CHECK(std::isfinite(frame.offset().x) && std::isfinite(frame.offset().y));
    if (texture.pixelsWide() <= 0) return;
    const float sheetW = frame.rotated() ? r.size.height : r.size.width;
    const float sheetH = frame.rotated() ? r.size.width : r.size.height;
    FUZZ_CHECK(r.origin.x + sheetW <= float(texture.pixelsWide()));
    FUZZ_CHECK(r.origin.y + sheetH <= float(texture.pixelsHigh()));
}

void load(const std::string& plist, int width, int height) {
    engine::SpriteFrameCache cache;
    auto texture = engine::makeRef<engine::Texture2D>("sheet.png", engine::Image{width, height, {}});
    const int added = cache.addSpriteFramesWithData(plist, texture);
    const auto names = cache.frameNames();
    FUZZ_CHECK(added >= 0 && size_t(added) == names.size());
    for (const std::string& name : names) {
        FUZZ_CHECK(!name.empty());
        auto frame = cache.getSpriteFrameByName(name);
        FUZZ_CHECK(frame && frame->texture() == texture);
        checkFrame(*frame, *texture);
    }
    // A second list of the same names keeps the first frames.
    FUZZ_CHECK(cache.addSpriteFramesWithData(plist, texture) == 0);
    FUZZ_CHECK(cache.frameNames().size() == names.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string plist = fuzz::text(data, size);
    load(plist, 0, 0);       // headless before the size is known
    load(plist, 4096, 4096);
    load(plist, 64, 32);
    return 0;
}
