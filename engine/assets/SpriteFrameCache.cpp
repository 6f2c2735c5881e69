#include "engine/assets/SpriteFrameCache.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include <pugixml.hpp>

#include "engine/assets/FileUtils.h"
#include "engine/base/FloatText.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Far above any sheet's list; a larger file is refused before it is read.
constexpr size_t kMaxListBytes = 16u << 20;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strict reader of the packer's brace strings "{x,y}" and "{{x,y},{w,h}}"; spaces allowed
// between tokens, nothing else.
class BraceReader {
public:
    explicit BraceReader(std::string_view text) : m_text(text) {}

    bool expect(char c) {
        skipSpaces();
        if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }
    bool number(float& out) {
        skipSpaces();
        const char* first = m_text.data() + m_pos;
        const char* last = m_text.data() + m_text.size();
        auto [end, ec] = readFloat(first, last, out);
        if (ec != std::errc() || !std::isfinite(out)) return false;
        m_pos += size_t(end - first);
        return true;
    }
    bool pair(float& a, float& b) {
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }
    bool atEnd() {
        skipSpaces();
        return m_pos == m_text.size();
    }

private:
    void skipSpaces() {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos])) ++m_pos;
    }
    std::string_view m_text;
    size_t m_pos = 0;
};

std::optional<Vec2> parsePoint(std::string_view text) {
    BraceReader r(text);
    Vec2 p;
    if (!r.pair(p.x, p.y) || !r.atEnd()) return std::nullopt;
    return p;
}

std::optional<Rect> parseRect(std::string_view text) {
    BraceReader r(text);
    Rect rect;
    if (!r.expect('{') || !r.pair(rect.origin.x, rect.origin.y) || !r.expect(',') ||
        !r.pair(rect.size.width, rect.size.height) || !r.expect('}') || !r.atEnd())
        return std::nullopt;
    return rect;
}

std::optional<int> parseInt(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool isElement(pugi::xml_node n) { return n.type() == pugi::node_element; }

pugi::xml_node nextElement(pugi::xml_node n) {
    do n = n.next_sibling(); while (n && !isElement(n));
    return n;
}

// The value element that follows <key>key</key> in a plist dict; empty node when absent.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node n = dict.first_child(); n; n = nextElement(n)) {
        if (isElement(n) && std::strcmp(n.name(), "key") == 0 && std::strcmp(n.child_value(), key) == 0)
            return nextElement(n);
    }
    return {};
}

bool isNamed(pugi::xml_node n, const char* name) { return n && std::strcmp(n.name(), name) == 0; }

// Frame keys of each list format.
struct FrameKeys {
    const char* rect;
    const char* trimmedSize;  // overrides the rect's size when present
    const char* offset;
    const char* rotated;
    const char* sourceSize;
};
constexpr FrameKeys kFormat2Keys{"frame", nullptr, "offset", "rotated", "sourceSize"};
constexpr FrameKeys kFormat3Keys{"textureRect", "spriteSize", "spriteOffset", "textureRotated",
                                 "spriteSourceSize"};

// Which keys a list uses: from metadata "format" (1 and 2 share keys; 1 never rotates),
// else guessed per frame. Null for a format we cannot read.
const FrameKeys* keysFor(std::optional<int> format, pugi::xml_node frameDict) {
    if (!format) return dictValue(frameDict, "textureRect") ? &kFormat3Keys : &kFormat2Keys;
    if (*format == 1 || *format == 2) return &kFormat2Keys;
    if (*format == 3) return &kFormat3Keys;
    return nullptr;
}

// Optional string value: absent -> `fallback`; present but malformed -> nullopt.
template <class T, class Parse>
std::optional<T> optionalValue(pugi::xml_node dict, const char* key, T fallback, Parse parse) {
    if (!key) return fallback;
    pugi::xml_node v = dictValue(dict, key);
    if (!v) return fallback;
    if (!isNamed(v, "string")) return std::nullopt;
    return parse(v.child_value());
}

std::optional<bool> parseRotated(pugi::xml_node dict, const char* key) {
    pugi::xml_node v = dictValue(dict, key);
    if (!v) return false;
    if (isNamed(v, "true")) return true;
    if (isNamed(v, "false")) return false;
    return std::nullopt;
}

struct FrameEntry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

// On the sheet a rotated frame occupies its rect turned by 90 degrees.
bool fitsTexture(const FrameEntry& e, const Texture2D& texture) {
    if (texture.pixelsWide() <= 0 || texture.pixelsHigh() <= 0) return true;  // size unknown
    float sheetW = e.rotated ? e.rect.size.height : e.rect.size.width;
    float sheetH = e.rotated ? e.rect.size.width : e.rect.size.height;
    return e.rect.origin.x + sheetW <= float(texture.pixelsWide()) &&
           e.rect.origin.y + sheetH <= float(texture.pixelsHigh());
}

// `canRotate` is false for format 1, whose frames are never turned whatever they say; the
// texture check must see the frame as it will be drawn.
std::optional<FrameEntry> readFrame(pugi::xml_node dict, const FrameKeys& keys, const Texture2D& texture,
                                    bool canRotate) {
    pugi::xml_node rectNode = dictValue(dict, keys.rect);
    if (!isNamed(rectNode, "string")) return std::nullopt;
    std::optional<Rect> rect = parseRect(rectNode.child_value());
    if (!rect) return std::nullopt;
    auto toSize = [](std::string_view s) -> std::optional<Size> {
        auto p = parsePoint(s);
        return p ? std::optional<Size>(Size{p->x, p->y}) : std::nullopt;
    };
    std::optional<Size> trimmed = optionalValue(dict, keys.trimmedSize, rect->size, toSize);
    std::optional<Vec2> offset = optionalValue(dict, keys.offset, Vec2{}, parsePoint);
    std::optional<bool> rotated = parseRotated(dict, keys.rotated);
    if (!trimmed || !offset || !rotated) return std::nullopt;
    rect->size = *trimmed;
    std::optional<Size> source = optionalValue(dict, keys.sourceSize, rect->size, toSize);
    if (!source) return std::nullopt;

    FrameEntry e{*rect, *rotated && canRotate, *offset, *source};
    if (e.rect.origin.x < 0 || e.rect.origin.y < 0 || e.rect.size.width < 0 || e.rect.size.height < 0 ||
        e.sourceSize.width < 0 || e.sourceSize.height < 0)
        return std::nullopt;
    if (!fitsTexture(e, texture)) return std::nullopt;
    return e;
}

pugi::xml_node rootDict(const pugi::xml_document& doc) {
    pugi::xml_node plist = doc.child("plist");
    pugi::xml_node dict = plist ? plist.child("dict") : doc.child("dict");
    return dict;
}

std::optional<int> listFormat(pugi::xml_node root, bool& readable) {
    readable = true;
    pugi::xml_node meta = dictValue(root, "metadata");
    if (!isNamed(meta, "dict")) return std::nullopt;
    pugi::xml_node format = dictValue(meta, "format");
    if (!format) return std::nullopt;
    std::optional<int> value = isNamed(format, "integer") ? parseInt(format.child_value()) : std::nullopt;
    readable = value.has_value();
    return value;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    // Never destroyed: its textures may carry renderer handles that must not be freed after
    // the renderer has gone at exit.
    static SpriteFrameCache* instance = new SpriteFrameCache;
    return *instance;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, const RefPtr<Texture2D>& texture) {
    const std::string what = "frame list \"" + plistName + "\"";
    std::string text;
    std::string failure;
    if (!FileUtils::shared().readResource(plistName, kMaxListBytes, text, failure)) {
        Log::warning(what + " not loaded: " + (failure == "no such file" ? std::string("missing or empty") : failure));
        return 0;
    }
    if (text.empty()) {
        Log::warning(what + " not loaded: missing or empty");
        return 0;
    }
    if (!texture) {
        Log::warning(what + " not loaded: its picture did not load");
        return 0;
    }
    const ListResult result = readList(text, texture);
    if (!result.readable)
        Log::warning(what + " refused: not a frame list this game reads");
    else if (result.skipped > 0)
        Log::warning(what + ": " + std::to_string(result.skipped) +
                     " entries skipped (malformed, or off their picture)");
    return result.added;
}

int SpriteFrameCache::addSpriteFramesWithData(const std::string& plistText, const RefPtr<Texture2D>& texture) {
    return texture ? readList(plistText, texture).added : 0;
}

SpriteFrameCache::ListResult SpriteFrameCache::readList(const std::string& plistText, const RefPtr<Texture2D>& texture) {
    ListResult result;
    pugi::xml_document doc;
    if (!doc.load_buffer(plistText.data(), plistText.size())) return result;
    pugi::xml_node root = rootDict(doc);
    pugi::xml_node frames = dictValue(root, "frames");
    if (!isNamed(frames, "dict")) return result;
    bool readable = true;
    std::optional<int> format = listFormat(root, readable);
    if (!readable) return result;

    auto addName = [&](const std::string& name, const RefPtr<SpriteFrame>& frame) {
        // The first list to name a frame keeps it, so a later sheet cannot swap it.
        if (name.empty() || hasFrame(name)) return;
        m_frames.emplace(name, frame);
        ++m_generation;
        ++result.added;
    };
    for (pugi::xml_node key = frames.first_child(); key; key = nextElement(key)) {
        if (!isNamed(key, "key")) continue;
        pugi::xml_node dict = nextElement(key);
        if (!isNamed(dict, "dict")) continue;
        const FrameKeys* keys = keysFor(format, dict);
        if (!keys) return ListResult{};
        std::optional<FrameEntry> e = readFrame(dict, *keys, *texture, format != 1);
        if (!e) {
            ++result.skipped;
            continue;
        }
        auto frame = makeRef<SpriteFrame>(texture, e->rect, e->rotated, e->offset, e->sourceSize);
        addName(key.child_value(), frame);
        pugi::xml_node aliases = dictValue(dict, "aliases");
        if (isNamed(aliases, "array"))
            for (pugi::xml_node alias : aliases.children("string")) addName(alias.child_value(), frame);
    }
    result.readable = true;
    return result;
}

void SpriteFrameCache::addSpriteFrame(const RefPtr<SpriteFrame>& frame, const std::string& name) {
    if (!frame) return;
    m_frames[name] = frame;
    ++m_generation;
}

RefPtr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? RefPtr<SpriteFrame>() : it->second;
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
    std::vector<std::string> names;
    names.reserve(m_frames.size());
    for (const auto& entry : m_frames) names.push_back(entry.first);
    return names;
}

void SpriteFrameCache::removeAll() {
    m_frames.clear();
    ++m_generation;
}

} // namespace engine
