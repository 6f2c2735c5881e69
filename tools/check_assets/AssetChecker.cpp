/*
 * Decides which picture, frame list and sound names asked for by the code have no match in an art
 * pack. Callers first fill the request list through addSources and addName, then run() passes the
 * requests one by one to check(), which accepts them or files them as missing or unresolved. Plain
 * names are looked up directly; printf patterns go through NamePattern, with short literals
 * gathered from the sources as candidates for %s.
 */
#include "tools/check_assets/AssetChecker.h"

#include <algorithm>
#include <cctype>

#include "tools/check_assets/NamePattern.h"

namespace checkassets {

namespace {

constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg", ".plist", ".ogg", ".wav", ".mp3"};

// Lowers only s, so the suffix has to be given in lower case, as the entries of kExtensions are.
bool endsWithNoCase(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

// A literal short and plain enough to be the text a %s stands for ("PC_Plane", "CN_").
bool looksLikeFiller(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/' || c == '-' || c == '.';
    });
}

} // namespace

// The pack is kept by reference and must outlive the checker.
AssetChecker::AssetChecker(const AssetIndex& pack, std::vector<std::string> dictionary)
    : m_pack(pack), m_dictionary(std::move(dictionary)) {}

bool AssetChecker::looksLikeAssetName(const std::string& s) {
    if (s.size() > 200) return false;
    if (std::any_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '*'; }))
        return false;
    for (const char* ext : kExtensions) {
        const std::string e = ext;
        // The name needs a stem: ".png" fails the length test, and "UI/.png" has a slash right
        // before the extension.
        if (endsWithNoCase(s, e)) return s.size() > e.size() && s[s.size() - e.size() - 1] != '/';
    }
    return false;
}

void AssetChecker::addSources(const std::vector<SourceFile>& sources) {
    for (const SourceFile& f : sources) {
        std::set<std::string> fillers;
        for (const Literal& l : f.literals)
            if (looksLikeFiller(l.text) && !looksLikeAssetName(l.text)) fillers.insert(l.text);
        m_allFillers.insert(fillers.begin(), fillers.end());
        m_fileFillers.push_back(std::move(fillers));
        // Requests store an index into m_fileFillers and not a pointer, because the sets may move
        // as the vector grows with more files.
        const int index = static_cast<int>(m_fileFillers.size()) - 1;
        for (const Literal& l : f.literals)
            if (looksLikeAssetName(l.text))
                m_requests.push_back({l.text, f.path + ":" + std::to_string(l.line), index});
    }
}

namespace {
const std::string kLocalisedPrefix = "CN_";
}

void AssetChecker::addName(const std::string& name, const std::string& where) {
    m_requests.push_back({name, where, -1});
}

void AssetChecker::check(const Request& r, Report& report) const {
    // A pattern that builds another pattern ("Bullet%02d_%%02d.png") names no picture itself;
    // the names it builds are checked where they are used.
    if (r.name.find("%%") != std::string::npos) {
        report.unresolved.push_back({r.name, r.where});
        return;
    }
    const NamePattern pattern(r.name);
    if (pattern.isPlain()) {
        // Localised pictures are asked for with the UI prefix put in front at run time.
        if (!m_pack.has(r.name) && !m_pack.has(kLocalisedPrefix + r.name)) report.missing.push_back({r.name, r.where});
        return;
    }
    // Collects the dictionary names the pattern matches and notes whether the pack holds a match.
    // An empty %s is accepted even without a filler set.
    auto resolve = [&](const std::set<std::string>* fillers, std::vector<std::string>& known, bool& inPack) {
        NamePattern::FillerTest ok = [fillers](std::string_view s) {
            return s.empty() || (fillers != nullptr && fillers->count(std::string(s)) != 0);
        };
        for (const std::string& d : m_dictionary)
            if (pattern.matches(d, ok)) known.push_back(d);
        inPack = std::any_of(m_pack.frames().begin(), m_pack.frames().end(),
                             [&](const std::string& n) { return pattern.matches(n, ok); }) ||
                 std::any_of(m_pack.files().begin(), m_pack.files().end(),
                             [&](const std::string& n) { return pattern.matches(n, ok); });
    };
    std::vector<std::string> known;
    bool inPack = false;
    // The request's own file is tried first, since fillers from all files can match names this
    // code does not build. The wider second try starts with known still empty, so the two tries
    // cannot enter a name twice.
    resolve(r.fillers >= 0 ? &m_fileFillers[static_cast<size_t>(r.fillers)] : nullptr, known, inPack);
    if (known.empty() && !inPack && pattern.hasStrings()) resolve(&m_allFillers, known, inPack);

    // Each dictionary name matched has to be in the pack: if "Hit%02d.png" matches Hit01.png and
    // Hit02.png and the pack has just the first, Hit02.png is reported.
    if (!known.empty()) {
        for (const std::string& name : known)
            if (!m_pack.has(name)) report.missing.push_back({name, r.where + " (" + r.name + ")"});
    } else if (!inPack) {
        // Without %s a sample name can be formed, so "Hit%02d.png" is reported as "Hit01.png".
        // With %s the real text is unknown, and the pattern itself is listed as unresolved.
        if (pattern.hasStrings())
            report.unresolved.push_back({r.name, r.where});
        else
            report.missing.push_back({pattern.firstName(), r.where + " (" + r.name + ")"});
    }
}

std::vector<Finding> AssetChecker::requests() const {
    std::vector<Finding> out;
    for (const Request& r : m_requests) out.push_back({r.name, r.where});
    return out;
}

Report AssetChecker::run() const {
    Report report;
    report.requests = static_cast<int>(m_requests.size());
    report.problems = m_pack.problems();
    for (const Request& r : m_requests) check(r, report);
    auto byName = [](const Finding& a, const Finding& b) { return a.name != b.name ? a.name < b.name : a.where < b.where; };
    // unique() below removes only neighbours, so equal names must first be sorted next to each
    // other.
    std::sort(report.missing.begin(), report.missing.end(), byName);
    // One line per missing name: the first place that asks for it.
    report.missing.erase(std::unique(report.missing.begin(), report.missing.end(),
                                     [](const Finding& a, const Finding& b) { return a.name == b.name; }),
                         report.missing.end());
    std::sort(report.unresolved.begin(), report.unresolved.end(), byName);
    return report;
}

} // namespace checkassets
