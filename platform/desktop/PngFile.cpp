#include "platform/desktop/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

#include "platform/desktop/FileReplace.h"

namespace platform {

namespace {

// An SDL stream that grows a string, so the encoder's output size needs no guess.
struct GrowingBuffer {
    std::string& bytes;
    size_t at = 0;

    static GrowingBuffer& of(SDL_RWops* rw) { return *static_cast<GrowingBuffer*>(rw->hidden.unknown.data1); }

    static Sint64 size(SDL_RWops* rw) { return Sint64(of(rw).bytes.size()); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        GrowingBuffer& b = of(rw);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(b.at) : Sint64(b.bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        b.at = size_t(base + offset);
        return Sint64(b.at);
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        GrowingBuffer& b = of(rw);
        const size_t n = size * count;
        if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
        std::memcpy(b.bytes.data() + b.at, data, n);
        b.at += n;
        return count;
    }
    static int close(SDL_RWops*) { return 0; }
};

} // namespace

bool PngFile::encode(SDL_Surface* surface, std::string& bytes, std::string& why) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    GrowingBuffer buffer{bytes};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &buffer;
    rw->size = GrowingBuffer::size;
    rw->seek = GrowingBuffer::seek;
    rw->read = GrowingBuffer::read;
    rw->write = GrowingBuffer::write;
    rw->close = GrowingBuffer::close;
    const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!encoded) why = std::string("cannot encode the picture: ") + SDL_GetError();
    return encoded;
}

bool PngFile::save(SDL_Surface* surface, const std::string& path, std::string& why) {
    if (!surface) {
        why = "no picture";
        return false;
    }
    std::string bytes;
    return encode(surface, bytes, why) && FileReplace::write(path, bytes, why);
}

} // namespace platform
