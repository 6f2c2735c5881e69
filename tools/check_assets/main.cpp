// check_assets: lists every picture, frame list and sound name the code can ask for that the
// art pack lacks. Exit status 0 when nothing is missing, 1 otherwise, 2 on a usage error.
//   check_assets [--assets DIR] [--source DIR ...] [--code-only] [--verbose]
#include <cstdio>
#include <string>
#include <vector>

#include "tools/artgen/Catalogue.h"
#include "tools/check_assets/AssetChecker.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: check_assets [--assets DIR] [--source DIR ...] [--code-only] [--verbose]\n"
                 "  --assets DIR  the art pack (default: the build's pack)\n"
                 "  --source DIR  a source folder to scan (repeatable; default: game/ and platform/)\n"
                 "  --code-only   check only the names found in the code, not the art catalogue\n"
                 "  --verbose     also list every name asked for\n");
    return 2;
}

} // namespace

// Loads the pack, feeds the checker names from the code and, unless --code-only is given, from the
// catalogue, then prints the findings. Findings go to stdout and notes to stderr, so the list can
// be piped on its own.
int main(int argc, char** argv) {
    std::string assets = TESSARO_ASSETS_DIR;
    std::vector<std::string> sources;
    bool codeOnly = false, verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (a == "--source" && i + 1 < argc)
            sources.push_back(argv[++i]);
        else if (a == "--code-only")
            codeOnly = true;
        else if (a == "--verbose")
            verbose = true;
        else
            return usage();
    }
    // Filled in after the loop, so naming one --source folder replaces both defaults.
    if (sources.empty()) sources = {std::string(TESSARO_SOURCE_DIR) + "/game", std::string(TESSARO_SOURCE_DIR) + "/platform"};

    const checkassets::AssetIndex pack = checkassets::AssetIndex::load(assets);
    // Without this stop a wrong folder would show up as a long list of missing names.
    if (!pack.exists()) {
        std::fprintf(stderr, "check_assets: no art pack at %s\n", assets.c_str());
        return 1;
    }
    // The dictionary serves twice: the checker uses it to find out what a pattern stands for, and
    // below its names become requests of their own. With --code-only just the first use remains.
    std::vector<std::string> dictionary = artgen::catalogueFiles();
    for (const artgen::CatalogueFrame& f : artgen::catalogueFrames()) dictionary.push_back(f.name);

    checkassets::AssetChecker checker(pack, dictionary);
    checker.addSources(checkassets::scanSources(sources));
    if (!codeOnly)
        for (const std::string& name : dictionary) checker.addName(name, "catalogue");
    const checkassets::Report report = checker.run();
    // Catalogue entries are kept out of the verbose list by their place text, which must match the
    // word passed to addName above.
    if (verbose)
        for (const checkassets::Finding& f : checker.requests())
            if (f.where != "catalogue") std::printf("asked: %s  [%s]\n", f.name.c_str(), f.where.c_str());

    for (const std::string& p : report.problems) std::printf("broken: %s\n", p.c_str());
    for (const checkassets::Finding& f : report.missing) std::printf("missing: %s  [%s]\n", f.name.c_str(), f.where.c_str());
    // Unresolved patterns are printed as notes and do not change the exit status.
    for (const checkassets::Finding& f : report.unresolved)
        std::fprintf(stderr, "note: cannot tell what %%s stands for in \"%s\" [%s]\n", f.name.c_str(), f.where.c_str());
    // The first number counts requests with repeats, while the missing names were reduced to one
    // entry each.
    std::fprintf(stderr, "check_assets: %d names asked for, %zu missing\n", report.requests, report.missing.size());
    return report.missing.empty() && report.problems.empty() ? 0 : 1;
}
