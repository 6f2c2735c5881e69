#pragma once
#include <string>
#include <vector>

namespace artgen {

// One frame of a sheet: where it sits and its upright size. A rotated frame occupies
// h x w pixels of the sheet, turned 90 degrees clockwise. The source size is the picture's
// own unless it is given smaller: then the picture overhangs it evenly (see FrameFamily).
struct PlacedFrame {
    std::string name;
    int x, y, w, h;
    bool rotated;
    int sourceW = 0, sourceH = 0; // 0: w, h
};

// The texture-packer XML property list, format 2, of one sheet; frames sorted by name.
std::string frameListText(const std::string& textureFileName, int sheetW, int sheetH,
                          std::vector<PlacedFrame> frames);

} // namespace artgen
