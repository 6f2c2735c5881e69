#include "tools/artgen/PlistWriter.h"

#include <algorithm>

namespace artgen {

namespace {

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "{" + std::string.
std::string pair(int a, int b) {
    std::string out = "{";
    out.append(std::to_string(a)).append(",").append(std::to_string(b)).append("}");
    return out;
}

std::string escapeXml(const std::string& s) {
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch;
        }
    }
    return out;
}

} // namespace

std::string frameListText(const std::string& textureFileName, int sheetW, int sheetH,
                          std::vector<PlacedFrame> frames) {
    std::sort(frames.begin(), frames.end(),
              [](const PlacedFrame& a, const PlacedFrame& b) { return a.name < b.name; });
    std::string s;
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    s += "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    for (const PlacedFrame& f : frames) {
        s += "\t\t<key>" + escapeXml(f.name) + "</key>\n\t\t<dict>\n";
        s += "\t\t\t<key>frame</key>\n\t\t\t<string>{" + pair(f.x, f.y) + "," + pair(f.w, f.h) + "}</string>\n";
        s += "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n";
        s += std::string("\t\t\t<key>rotated</key>\n\t\t\t<") + (f.rotated ? "true" : "false") + "/>\n";
        const int sw = f.sourceW > 0 ? f.sourceW : f.w, sh = f.sourceH > 0 ? f.sourceH : f.h;
        s += "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{" + pair((sw - f.w) / 2, (sh - f.h) / 2) + "," +
             pair(f.w, f.h) + "}</string>\n";
        s += "\t\t\t<key>sourceSize</key>\n\t\t\t<string>" + pair(sw, sh) + "</string>\n";
        s += "\t\t</dict>\n";
    }
    s += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n";
    s += "\t\t<key>format</key>\n\t\t<integer>2</integer>\n";
    s += "\t\t<key>realTextureFileName</key>\n\t\t<string>" + escapeXml(textureFileName) + "</string>\n";
    s += "\t\t<key>size</key>\n\t\t<string>" + pair(sheetW, sheetH) + "</string>\n";
    s += "\t\t<key>textureFileName</key>\n\t\t<string>" + escapeXml(textureFileName) + "</string>\n";
    s += "\t</dict>\n</dict>\n</plist>\n";
    return s;
}

} // namespace artgen
