#include "engine/assets/TextureCache.h"

#include <array>
#include <limits>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

uint32_t be16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }

uint32_t crc32(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool chunkTypeIs(const std::vector<uint8_t>& b, size_t at, const char (&type)[5]) {
    return b[at] == uint8_t(type[0]) && b[at + 1] == uint8_t(type[1]) &&
           b[at + 2] == uint8_t(type[2]) && b[at + 3] == uint8_t(type[3]);
}

// Walks the chunk list so a truncated file (no IEND) is refused like a full decoder would.
std::optional<Image> pngSize(const std::vector<uint8_t>& b) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) return std::nullopt;
    constexpr uint32_t kMaxChunk = 0x7FFFFFFFu;
    std::optional<Image> image;
    bool sawData = false;
    for (size_t pos = 8;;) {
        if (b.size() - pos < 12) return std::nullopt;
        uint32_t length = be32(b, pos);
        if (length > kMaxChunk || b.size() - pos - 12 < length) return std::nullopt;
        size_t type = pos + 4;
        if (!image) {
            if (!chunkTypeIs(b, type, "IHDR") || length != 13) return std::nullopt;
            if (crc32(&b[type], 4 + length) != be32(b, type + 4 + length)) return std::nullopt;
            uint32_t w = be32(b, pos + 8), h = be32(b, pos + 12);
            if (w == 0 || h == 0 || w > kMaxChunk || h > kMaxChunk) return std::nullopt;
            image = Image{int(w), int(h), {}};
        } else if (chunkTypeIs(b, type, "IDAT")) {
            sawData = true;
        } else if (chunkTypeIs(b, type, "IEND")) {
            return sawData ? image : std::nullopt;
        }
        pos += 12 + size_t(length);
    }
}

bool isSupportedFrameMarker(uint8_t m) { return m == 0xC0 || m == 0xC1 || m == 0xC2; }
bool isOtherFrameMarker(uint8_t m) {
    return m >= 0xC3 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Reads segment by segment up to the first scan, then requires the end-of-image marker
// (inside entropy-coded data 0xFF is always stuffed, so FF D9 cannot appear early).
std::optional<Image> jpegSize(const std::vector<uint8_t>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::optional<Image> image;
    size_t pos = 2;
    for (;;) {
        if (pos >= b.size() || b[pos] != 0xFF) return std::nullopt;
        while (pos < b.size() && b[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= b.size()) return std::nullopt;
        uint8_t marker = b[pos++];
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9) return std::nullopt;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        if (b.size() - pos < 2) return std::nullopt;
        uint32_t length = be16(b, pos);
        if (length < 2 || b.size() - pos < length) return std::nullopt;
        if (isSupportedFrameMarker(marker)) {
            if (length < 8) return std::nullopt;
            uint32_t h = be16(b, pos + 3), w = be16(b, pos + 5);
            if (w == 0 || h == 0) return std::nullopt;
            image = Image{int(w), int(h), {}};
        } else if (isOtherFrameMarker(marker)) {
            return std::nullopt;
        } else if (marker == 0xDA) {
            if (!image) return std::nullopt;
            for (size_t i = pos + length; i + 1 < b.size(); ++i)
                if (b[i] == 0xFF && b[i + 1] == 0xD9) return image;
            return std::nullopt;
        }
        pos += length;
    }
}

// A decoder's pixels must cover the picture exactly, or the renderer would read past them.
bool isWellFormed(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    return image.rgba.empty() || image.rgba.size() == size_t(image.width) * size_t(image.height) * 4;
}

} // namespace

TextureCache& TextureCache::shared() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_loader.joinable()) m_loader.join();
}

void TextureCache::setDecoder(ImageDecoder decoder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_decoder = std::move(decoder);
}

void TextureCache::setLoaderThread(bool enabled) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_useThread = enabled;
        // Requests queued while there was no thread are the thread's now.
        if (enabled && !m_jobs.empty()) {
            if (!m_loader.joinable()) m_loader = std::thread([this] { loaderLoop(); });
            m_wake.notify_one();
        }
    }
    // Jobs the thread already took are finished by it; the rest are decoded here from now on.
    if (!enabled) decodeQueuedHere();
}

bool TextureCache::loaderThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_useThread;
}

std::optional<Image> TextureCache::decodeSizeOnly(const std::vector<uint8_t>& bytes) {
    if (auto png = pngSize(bytes)) return png;
    return jpegSize(bytes);
}

std::optional<Image> TextureCache::decodableSize(const std::vector<uint8_t>& bytes) {
    // The area counts as well as the sides: a few hundred bytes of progressive JPEG can claim
    // 15000 x 15000 pixels, and its decoder holds several bytes per pixel before we see any.
    // 4096 x 4096 is four times our largest sheet and as large as a phone's GPU takes.
    constexpr int kMaxSide = 16384;
    constexpr size_t kMaxPixels = size_t(4096) * 4096;
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;
    std::optional<Image> header = decodeSizeOnly(bytes);
    if (!header) return std::nullopt;
    const int w = header->width, h = header->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || size_t(w) * size_t(h) > kMaxPixels) return std::nullopt;
    return header;
}

std::optional<Image> TextureCache::decode(const ImageDecoder& decoder, const std::string& path,
                                         const char*& failure) {
    if (path.empty()) {
        failure = "no such file";
        return std::nullopt;
    }
    // A failing decoder (or a file too big for memory) is an undecodable picture, not a crash
    // of the loader thread.
    try {
        std::vector<uint8_t> bytes = FileUtils::readFileBytes(path);
        if (bytes.empty()) {
            failure = "the file is empty or cannot be read";
            return std::nullopt;
        }
        std::optional<Image> image = decoder ? decoder(bytes) : decodeSizeOnly(bytes);
        if (!image) {
            failure = "not a PNG or JPEG picture that can be decoded, or too large";
        } else if (!isWellFormed(*image)) {
            failure = "the decoder gave a malformed image";
            image.reset();
        }
        return image;
    } catch (...) {
        failure = "the decoder failed";
        return std::nullopt;
    }
}

RefPtr<Texture2D> TextureCache::addImage(const std::string& name) {
    if (RefPtr<Texture2D> cached = getTextureForKey(name)) return cached;
    ImageDecoder decoder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        decoder = m_decoder;
    }
    const char* failure = nullptr;
    std::optional<Image> image = decode(decoder, FileUtils::shared().fullPathForFilename(name), failure);
    return insert(name, std::move(image), failure);
}

void TextureCache::addImageAsync(const std::string& name, Callback callback) {
    RefPtr<Texture2D> cached = getTextureForKey(name);
    // Search paths are read here, on the caller's thread; the loader only sees a full path.
    std::string path = cached ? std::string() : FileUtils::shared().fullPathForFilename(name);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (cached) {
        m_done.push_back(Done{name, std::nullopt, std::move(callback), std::move(cached), nullptr});
        return;
    }
    m_jobs.push_back(Job{name, std::move(callback), std::move(path)});
    if (!m_useThread) return;
    if (!m_loader.joinable()) m_loader = std::thread([this] { loaderLoop(); });
    m_wake.notify_one();
}

void TextureCache::decodeQueuedHere() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_useThread) return;  // the loader thread owns the queue
    std::deque<Job> jobs;
    jobs.swap(m_jobs);
    ImageDecoder decoder = m_decoder;
    lock.unlock();
    std::vector<Done> decoded;
    for (Job& job : jobs) {
        // On the main thread the search paths may be read again: a runtime that fetches its
        // files late (the page) may have the picture by now.
        if (job.path.empty()) job.path = FileUtils::shared().fullPathForFilename(job.name);
        const char* failure = nullptr;
        std::optional<Image> image = decode(decoder, job.path, failure);
        decoded.push_back(Done{std::move(job.name), std::move(image), std::move(job.callback), {}, failure});
    }
    lock.lock();
    for (Done& done : decoded) m_done.push_back(std::move(done));
}

void TextureCache::loaderLoop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        if (m_quit) return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_inFlight;
        ImageDecoder decoder = m_decoder;
        lock.unlock();
        const char* failure = nullptr;
        std::optional<Image> image = decode(decoder, job.path, failure);
        decoder = nullptr;  // released here rather than while holding the lock
        lock.lock();
        // The callback only moves through this thread; it runs and dies on the main thread.
        m_done.push_back(Done{std::move(job.name), std::move(image), std::move(job.callback), {}, failure});
        --m_inFlight;
        if (m_jobs.empty() && m_inFlight == 0) m_idle.notify_all();
    }
}

RefPtr<Texture2D> TextureCache::getTextureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? RefPtr<Texture2D>() : it->second;
}

bool TextureCache::reload(const std::string& name) {
    RefPtr<Texture2D> texture = getTextureForKey(name);
    if (!texture) return false;
    ImageDecoder decoder;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        decoder = m_decoder;
    }
    const char* failure = nullptr;
    std::optional<Image> image = decode(decoder, FileUtils::shared().fullPathForFilename(name), failure);
    if (!image) {
        Log::warning("picture \"" + name + "\" not reloaded: " + (failure ? failure : "no picture"));
        return false;
    }
    // Frames cut from the texture are placed in its pixels: another size would misplace them.
    if (image->width != texture->pixelsWide() || image->height != texture->pixelsHigh()) {
        Log::warning("picture \"" + name + "\" not reloaded: its size changed");
        return false;
    }
    texture->replaceImage(std::move(*image));
    return true;
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

RefPtr<Texture2D> TextureCache::insert(const std::string& name, std::optional<Image> image, const char* failure) {
    if (!image) {
        Log::warning("picture \"" + name + "\" not loaded: " + (failure ? failure : "no picture"));
        return nullptr;
    }
    RefPtr<Texture2D> texture = makeRef<Texture2D>(name, std::move(*image));
    m_textures[name] = texture;
    return texture;
}

void TextureCache::processAsyncCompletions() {
    decodeQueuedHere();
    std::vector<Done> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        finished.swap(m_done);
    }
    // Callbacks may queue new loads; those are delivered on a later call.
    for (Done& done : finished) {
        RefPtr<Texture2D> texture = done.texture;
        if (!texture) texture = getTextureForKey(done.name);  // loaded meanwhile by another request
        if (!texture) texture = insert(done.name, std::move(done.image), done.failure);
        if (done.callback) done.callback(texture.get());
    }
}

void TextureCache::waitForAsyncLoads() {
    decodeQueuedHere();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_quit || (m_jobs.empty() && m_inFlight == 0); });
}

size_t TextureCache::pendingAsyncLoads() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size() + m_inFlight + m_done.size();
}

} // namespace engine
