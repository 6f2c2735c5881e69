// artgen: draws the placeholder art pack of the game into a folder.
//   artgen OUT_DIR [--only TEXT ...] [--threads N] [--list]
//   artgen --icons DIR
//   artgen --web-icons DIR
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/Catalogue.h"
#include "tools/artgen/IconArt.h"
#include "tools/artgen/PackBuilder.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: artgen OUT_DIR [--only TEXT ...] [--threads N]\n"
                 "       artgen --list\n"
                 "       artgen --icons DIR\n"
                 "       artgen --web-icons DIR\n"
                 "  --only TEXT   build only the outputs whose path contains TEXT (repeatable)\n"
                 "  --threads N   worker threads (default: the machine's cores)\n"
                 "  --list        print every file and frame name of the pack and exit\n"
                 "  --icons DIR   draw the program's icon into DIR/hicolor at every size, and exit\n"
                 "  --web-icons DIR  draw the web app's icons (192 and 512 px, plain and maskable) into DIR, and exit\n");
    return 2;
}

void list() {
    for (const std::string& f : artgen::catalogueFiles()) std::printf("%s\n", f.c_str());
    for (const artgen::CatalogueFrame& f : artgen::catalogueFrames()) std::printf("%s\n", f.name.c_str());
}

} // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::string> filters;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--list") {
            list();
            return 0;
        } else if ((a == "--icons" || a == "--web-icons") && i + 1 < argc) {
            const std::vector<std::string> failed =
                a == "--icons" ? artgen::writeIconTheme(argv[++i], "tessaro") : artgen::writeWebIcons(argv[++i]);
            for (const std::string& f : failed) std::fprintf(stderr, "artgen: could not write %s\n", f.c_str());
            cairo_debug_reset_static_data();
            return failed.empty() ? 0 : 1;
        } else if (a == "--only" && i + 1 < argc) {
            filters.push_back(argv[++i]);
        } else if (a == "--threads" && i + 1 < argc) {
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (a.starts_with("-") || !outDir.empty()) {
            return usage();
        } else {
            outDir = a;
        }
    }
    if (outDir.empty()) return usage();

    std::vector<std::string> failed = artgen::PackBuilder(outDir).build(filters, threads);
    for (const std::string& f : failed) std::fprintf(stderr, "artgen: could not write %s\n", f.c_str());
    // Release the font caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return failed.empty() ? 0 : 1;
}
