#include "tools/artgen/PackBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "tools/artgen/AtlasPacker.h"
#include "tools/artgen/DrawKit.h"
#include "tools/artgen/ImageWriter.h"
#include "tools/artgen/OggWriter.h"
#include "tools/artgen/PlistWriter.h"

namespace artgen {

namespace {

constexpr int kSampleRate = 22050;

struct Job {
    std::string path;
    std::function<bool()> run;
};

// Splits "a|b|c" and returns piece `index`; a text without separators is every frame's.
std::string captionPiece(const char* text, int index) {
    if (text == nullptr) return {};
    const std::string s = text;
    if (s.find('|') == std::string::npos) return s;
    size_t start = 0;
    for (int i = 0; i < index && start != std::string::npos; ++i) {
        size_t bar = s.find('|', start);
        start = bar == std::string::npos ? bar : bar + 1;
    }
    if (start == std::string::npos) return {};
    return s.substr(start, s.find('|', start) - start);
}

// Paints one picture into a fresh transparent surface.
cairo_surface_t* renderPicture(DrawFn draw, int w, int h, int frame, int frames, int variant, Lang lang,
                               const std::string& text, const std::string& name) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    DrawContext c;
    c.cr = cr;
    c.w = w;
    c.h = h;
    c.frame = frame;
    c.frames = frames;
    c.variant = variant;
    c.lang = lang;
    c.text = text.empty() ? nullptr : text.c_str();
    c.seed = nameSeed(name);
    draw(c);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

struct Piece {
    const FrameFamily* family;
    int index;
    std::string name;
    int sheetW() const { return family->rotated ? family->drawnHeight() : family->drawnWidth(); }
    int sheetH() const { return family->rotated ? family->drawnWidth() : family->drawnHeight(); }
};

} // namespace

PackBuilder::PackBuilder(std::string outDir) : m_outDir(std::move(outDir)) {}

std::string PackBuilder::pathOf(const std::string& name) const {
    std::filesystem::path p = std::filesystem::path(m_outDir) / name;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    return p.string();
}

bool PackBuilder::buildSheet(const SheetOutput& sheet) const {
    std::vector<Piece> pieces;
    for (const FrameFamily& f : frameFamilies())
        if (f.sheet == sheet.sheet)
            for (int i = 0; i < f.count; ++i) pieces.push_back({&f, i, f.frameName(f.first + i)});
    // Tallest first packs a skyline tightly; the name breaks ties so the layout never varies.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.sheetH() != b.sheetH()) return a.sheetH() > b.sheetH();
        if (a.sheetW() != b.sheetW()) return a.sheetW() > b.sheetW();
        return a.name < b.name;
    });

    AtlasPacker packer(sheet.atlasWidth);
    std::vector<PlacedFrame> placed;
    for (const Piece& p : pieces) {
        AtlasPacker::Slot slot = packer.place(p.sheetW(), p.sheetH());
        if (!slot.ok) return false;
        const FrameFamily& f = *p.family;
        placed.push_back({p.name, slot.x, slot.y, f.drawnWidth(), f.drawnHeight(), f.rotated, f.width, f.height});
    }
    const int sheetH = (packer.height() + 7) / 8 * 8;

    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet.atlasWidth, sheetH);
    cairo_t* cr = cairo_create(atlas);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const FrameFamily& f = *p.family;
        const char* text = sheet.lang == Lang::Chinese ? f.zh : f.en;
        cairo_surface_t* pic = renderPicture(f.draw, f.drawnWidth(), f.drawnHeight(), p.index, f.count, f.variant,
                                             sheet.lang, captionPiece(text, p.index), p.name);
        cairo_save(cr);
        if (f.rotated) {
            // Turned 90 degrees clockwise: the picture's top-left lands on the slot's top-right.
            cairo_translate(cr, placed[i].x + f.drawnHeight(), placed[i].y);
            cairo_rotate(cr, kPi / 2);
        } else {
            cairo_translate(cr, placed[i].x, placed[i].y);
        }
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);
    }
    cairo_destroy(cr);

    const std::string textureName = std::filesystem::path(sheet.picture).filename().string();
    bool ok = writePng(atlas, pathOf(sheet.picture));
    cairo_surface_destroy(atlas);
    return ok && writeText(pathOf(sheet.plist), frameListText(textureName, sheet.atlasWidth, sheetH, placed));
}

bool PackBuilder::buildPicture(const StandalonePicture& picture) const {
    cairo_surface_t* surface = renderPicture(picture.draw, picture.width, picture.height, 0, 1, picture.variant,
                                             Lang::English, {}, picture.path);
    bool ok = picture.format == PictureFormat::Jpeg ? writeJpeg(surface, pathOf(picture.path))
                                                     : writePng(surface, pathOf(picture.path));
    cairo_surface_destroy(surface);
    return ok;
}

bool PackBuilder::buildSound(const SoundCue& cue) const {
    std::vector<float> samples = cue.synth(kSampleRate);
    const int serial = static_cast<int>(nameSeed(cue.path) & 0x7FFFFFFF);
    return writeOggVorbis(pathOf(cue.path), samples, kSampleRate, serial);
}

std::vector<std::string> PackBuilder::build(const std::vector<std::string>& filters, unsigned threads) const {
    std::vector<Job> jobs;
    for (const SheetOutput& s : sheetOutputs()) jobs.push_back({s.picture, [this, s] { return buildSheet(s); }});
    for (const StandalonePicture& p : standalonePictures())
        jobs.push_back({p.path, [this, &p] { return buildPicture(p); }});
    for (const SoundCue& s : soundCues()) jobs.push_back({s.path, [this, &s] { return buildSound(s); }});
    if (!filters.empty()) {
        std::erase_if(jobs, [&](const Job& j) {
            return std::none_of(filters.begin(), filters.end(),
                                [&](const std::string& f) { return j.path.find(f) != std::string::npos; });
        });
    }

    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> failed;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            if (jobs[i].run()) continue;
            std::lock_guard<std::mutex> guard(lock);
            failed.push_back(jobs[i].path);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    std::sort(failed.begin(), failed.end());
    return failed;
}

} // namespace artgen
