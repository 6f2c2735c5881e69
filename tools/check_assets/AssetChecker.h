#pragma once
#include <set>
#include <string>
#include <vector>

#include "tools/check_assets/AssetIndex.h"
#include "tools/check_assets/SourceScanner.h"

namespace checkassets {

// Where a name was asked for: "game/battle/CGameLayer.cpp:120" or "catalogue".
struct Finding {
    std::string name;
    std::string where;
};

struct Report {
    int requests = 0;
    std::vector<Finding> missing;    // names the code can ask for that the pack lacks
    std::vector<Finding> unresolved; // patterns whose %s fillers could not be worked out
    std::vector<std::string> problems;
};

// Matches the names the code asks for against a pack. `dictionary` is the list of every name
// the game is known to use (the art catalogue): a pattern stands for the dictionary names it
// matches, and each of those must be in the pack; a pattern the dictionary does not know must
// match something in the pack.
class AssetChecker {
public:
    AssetChecker(const AssetIndex& pack, std::vector<std::string> dictionary);

    // String literals that name pictures, frame lists or sounds; plain identifiers of the same
    // file (and, failing those, of every file) are tried as the fillers of %s.
    void addSources(const std::vector<SourceFile>& sources);
    void addName(const std::string& name, const std::string& where);

    Report run() const;
    // Every name asked for, with where (as given to addSources and addName).
    std::vector<Finding> requests() const;

    static bool looksLikeAssetName(const std::string& literal);

private:
    struct Request {
        std::string name;
        std::string where;
        int fillers; // index of the request's own file in m_fileFillers; -1 for none
    };
    void check(const Request& r, Report& report) const;

    const AssetIndex& m_pack;
    std::vector<std::string> m_dictionary;
    std::vector<Request> m_requests;
    std::vector<std::set<std::string>> m_fileFillers; // plain identifiers, one set per source file
    std::set<std::string> m_allFillers;
};

} // namespace checkassets
