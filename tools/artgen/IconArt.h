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

// Paints the icon as a web app's maskable icon: the badge's sky fills the whole square and the
// jet keeps inside the central circle (40% of the side in radius) that every mask shape leaves.
void drawMaskableIcon(const DrawContext& c);

// Writes DIR/icon-N.png and DIR/icon-maskable-N.png for the web app's sizes (192, 512);
// returns the files it could not write.
std::vector<std::string> writeWebIcons(const std::string& dir);

// Writes DIR/hicolor/NxN/apps/NAME.png for each size and DIR/hicolor/scalable/apps/NAME.svg;
// returns the files it could not write.
std::vector<std::string> writeIconTheme(const std::string& dir, const std::string& name);

} // namespace artgen
