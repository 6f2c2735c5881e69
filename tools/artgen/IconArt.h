#pragma once
#include <string>
#include <vector>

#include "tools/artgen/Catalogue.h"

// The program's desktop icon: a fighter jet seen from above on a dark badge, drawn by one
// function at every size so the hicolor PNGs and the scalable SVG agree.
namespace artgen {

// The sizes desktops look up in the hicolor theme, smallest first.
const std::vector<int>& iconSizes();

// Paints the icon into c.w x c.h (square). Below 32 px it drops the details that would only
// blur into the silhouette.
void drawGameIcon(const DrawContext& c);

// Writes DIR/hicolor/NxN/apps/NAME.png for each size and DIR/hicolor/scalable/apps/NAME.svg;
// returns the files it could not write.
std::vector<std::string> writeIconTheme(const std::string& dir, const std::string& name);

} // namespace artgen
