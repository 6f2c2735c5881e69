#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace artgen {

enum class Lang { Chinese, English };

// Everything a draw function needs to paint one picture into a w x h cairo surface whose
// origin is the picture's top-left corner (cairo's y grows downward).
struct DrawContext {
    cairo_t* cr = nullptr;
    double w = 0, h = 0;
    int frame = 0;   // 0-based frame of the family
    int frames = 1;  // frames in the family
    int variant = 0; // family-specific choice (style, part, kind)
    Lang lang = Lang::Chinese;
    const char* text = nullptr; // caption in the sheet's language, if the family has one
    uint64_t seed = 0;          // stable per picture name

    double t() const { return frames > 1 ? double(frame) / (frames - 1) : 0.0; }
};

using DrawFn = void (*)(const DrawContext&);

// The sheets, in the order the loading screen requests their textures.
enum class Sheet {
    Bullet, Cloud, Effect, NpcPlane, Item, Level01, Level02, Level03, Level04, Player, Army, Ui,
    Ghost, Level09, NpcPlane10
};

struct SheetInfo {
    Sheet sheet;
    const char* stem;   // "bullet/Bullet": picture stem.png, frame list stem.plist
    int atlasWidth;     // the packer fills rows of this width
};

// The interface sheet is written twice, once per language, with the same frame names.
struct SheetOutput {
    Sheet sheet;
    std::string picture; // "UI/UI_eng.png"
    std::string plist;   // "UI/UI_eng.plist"
    Lang lang;
    int atlasWidth;
};

// One family of sprite frames: `count` pictures of one size whose names come from `pattern`
// with the frame number first..first+count-1 in its single integer conversion (a pattern
// without a conversion names one picture).
struct FrameFamily {
    Sheet sheet;
    const char* pattern;
    int count;
    int width, height; // the frame's source size: the node's content size, so its hit box
    DrawFn draw;
    int variant = 0;
    const char* zh = nullptr; // caption on the Chinese interface sheet
    const char* en = nullptr; // caption on the English one
    bool rotated = false;     // stored turned 90 degrees clockwise on the sheet
    int first = 1;            // number of the first frame
    // A picture larger than its source size overhangs it evenly on every side: a glow and an
    // outline that read on any ground without growing the box the game's hit tests measure.
    int pictureWidth = 0, pictureHeight = 0; // 0: the source size

    std::string frameName(int number) const;
    bool localised() const { return zh != nullptr || en != nullptr; }
    int drawnWidth() const { return pictureWidth > 0 ? pictureWidth : width; }
    int drawnHeight() const { return pictureHeight > 0 ? pictureHeight : height; }
};

enum class PictureFormat { Png, Jpeg };

// A picture that is a file of its own, not a sprite frame.
struct StandalonePicture {
    const char* path;
    int width, height;
    DrawFn draw;
    PictureFormat format;
    int variant = 0;
};

using SynthFn = std::vector<float> (*)(int sampleRate);

struct SoundCue {
    const char* path;
    SynthFn synth;
    bool music; // played as the looping background stream
};

const std::vector<SheetInfo>& sheets();
std::vector<SheetOutput> sheetOutputs();
const std::vector<FrameFamily>& frameFamilies();
const std::vector<StandalonePicture>& standalonePictures();
const std::vector<SoundCue>& soundCues();

// Every frame name the catalogue draws, with its family and number.
struct CatalogueFrame {
    std::string name;
    const FrameFamily* family;
    int number;
};
std::vector<CatalogueFrame> catalogueFrames();

// Every file the pack holds: sheets, frame lists, standalone pictures, fonts and sounds.
std::vector<std::string> catalogueFiles();

// Replaces the first integer conversion (%d, %02d, %04d ...) of `pattern` by `number`.
std::string expandPattern(const std::string& pattern, int number);

// FNV-1a of the name: the seed of a picture's random details.
uint64_t nameSeed(const std::string& name);

} // namespace artgen
