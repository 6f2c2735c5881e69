#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace engine {

// Turns file bytes into an Image. The default decoder reads only the size from PNG and JPEG
// headers (no pixels), enough for headless runs; the desktop runtime installs a full decoder.
// Called on the loader thread for asynchronous loads, so it must not touch shared state.
using ImageDecoder = std::function<std::optional<Image>(const std::vector<uint8_t>& bytes)>;

// Pictures by resource name. Synchronous loads and asynchronous ones on a loader thread whose
// completions are delivered on the main thread by processAsyncCompletions() (the director
// calls it at the start of every step). A missing or undecodable picture gives null.
class TextureCache {
public:
    using Callback = std::function<void(Texture2D* texture)>;  // texture may be null

    static TextureCache& shared();
    ~TextureCache();

    void setDecoder(ImageDecoder decoder);
    // Without a loader thread (a runtime that has none, such as a page without shared memory),
    // asynchronous loads are decoded on the main thread at the start of the next
    // processAsyncCompletions() (or by waitForAsyncLoads()), in request order; they complete on
    // the same step as with the thread and a runtime that waits for loads. A picture that was
    // not there when it was asked for is looked for again when it is decoded.
    void setLoaderThread(bool enabled);
    bool loaderThread() const;
    static std::optional<Image> decodeSizeOnly(const std::vector<uint8_t>& bytes);
    // The picture's size when a decoder may go on to its pixels: only PNG or JPEG, within the
    // sides and area every runtime's decoder accepts. Anything else is refused before any pixel
    // is allocated.
    static std::optional<Image> decodableSize(const std::vector<uint8_t>& bytes);

    RefPtr<Texture2D> addImage(const std::string& name);
    void addImageAsync(const std::string& name, Callback callback);
    RefPtr<Texture2D> getTextureForKey(const std::string& name) const;
    // Reads a cached picture's file again into the same texture, so sprites and frames that
    // hold it show the new pixels. false (and the texture unchanged) when it is not cached,
    // or the file is missing, undecodable or of another size than the texture.
    bool reload(const std::string& name);
    void removeAllTextures();

    // Main thread: runs the callbacks of every load finished so far, in completion order.
    void processAsyncCompletions();
    // Tests: waits until every queued asynchronous load has finished decoding.
    void waitForAsyncLoads();
    // Requests whose callback has not run yet (queued, decoding or awaiting delivery).
    size_t pendingAsyncLoads() const;

private:
    TextureCache() = default;
    struct Job { std::string name; Callback callback; std::string path; };
    // `texture` is set when the request was answered from the cache.
    struct Done {
        std::string name;
        std::optional<Image> image;
        Callback callback;
        RefPtr<Texture2D> texture;
        const char* failure = nullptr;
    };
    void loaderLoop();
    // Main-thread mode: decodes every queued job into the finished list.
    void decodeQueuedHere();
    // Without an image, logs why the picture is missing and inserts nothing.
    RefPtr<Texture2D> insert(const std::string& name, std::optional<Image> image, const char* failure);
    // On failure, `failure` says why in a few words.
    static std::optional<Image> decode(const ImageDecoder& decoder, const std::string& path, const char*& failure);

    ImageDecoder m_decoder;
    std::map<std::string, RefPtr<Texture2D>> m_textures;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::vector<Done> m_done;
    size_t m_inFlight = 0;
    bool m_quit = false;
    bool m_useThread = true;
    std::thread m_loader;
};

} // namespace engine
