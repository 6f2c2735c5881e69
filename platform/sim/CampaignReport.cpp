#include "platform/sim/CampaignReport.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "game/data/GameKinds.h"
#include "game/data/CGlobalData.h"
#include "platform/sim/HtmlPage.h"
#include "platform/sim/JsonPut.h"
#include "rapidjson/document.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace platform::sim {

namespace {

std::string clock(double seconds) {
    const auto whole = static_cast<long>(std::lround(seconds));
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string refitText(const Refit& r) {
    return std::to_string(r.armor) + "," + std::to_string(r.attack) + "," + std::to_string(r.bonus);
}

template <class Writer>
void writeMission(Writer& w, const CampaignMission& m) {
    w.StartObject();
    put(w, "level", m.level);
    put(w, "attempts", m.attempts);
    put(w, "won", m.won);
    put(w, "battleTime", hundredths(m.battleTime));
    put(w, "stars", m.stars);
    put(w, "pointsEarned", m.pointsEarned);
    put(w, "pointsGiven", m.pointsGiven);
    put(w, "pointsSpent", m.pointsSpent);
    put(w, "plane", m.plane);
    put(w, "planeName", playerKindName(m.plane));
    w.Key("refit");
    w.StartArray();
    for (int points : {m.refit.armor, m.refit.attack, m.refit.bonus}) w.Int(points);
    w.EndArray();
    put(w, "livesLeft", m.livesLeft);
    put(w, "bombsLeft", m.bombsLeft);
    put(w, "livesUsed", m.livesUsed);
    put(w, "bombsUsed", m.bombsUsed);
    put(w, "bombOffers", m.bombOffers);
    put(w, "reviveOffers", m.reviveOffers);
    put(w, "pointsUnspent", m.pointsUnspent);
    put(w, "day", m.day);
    if (!m.notWon.empty()) put(w, "notWon", m.notWon.c_str());
    w.EndObject();
}

template <class Writer>
void writeResult(Writer& w, const CampaignResult& r) {
    w.StartObject();
    put(w, "run", r.run);
    put(w, "seed", r.seed);
    put(w, "finished", r.finished);
    put(w, "missionCount", static_cast<int>(std::size(Campaign::kOrder)));
    put(w, "attempts", r.attempts);
    put(w, "playTime", hundredths(r.playTime));
    put(w, "days", r.days);
    put(w, "signIns", r.signIns);
    put(w, "videosWatched", r.videosWatched);
    w.Key("stalledAt");
    if (r.stalledAt)
        w.Int(*r.stalledAt);
    else
        w.Null();
    w.Key("missions");
    w.StartArray();
    for (const CampaignMission& m : r.missions) writeMission(w, m);
    w.EndArray();
    w.EndObject();
}

int intOf(const rapidjson::Value& v, const char* key, bool& ok) {
    if (!v.HasMember(key) || !v[key].IsInt()) {
        ok = false;
        return 0;
    }
    return v[key].GetInt();
}

double realOf(const rapidjson::Value& v, const char* key, bool& ok) {
    if (!v.HasMember(key) || !v[key].IsNumber()) {
        ok = false;
        return 0;
    }
    return v[key].GetDouble();
}

CampaignMission missionOf(const rapidjson::Value& v, bool& ok) {
    CampaignMission m;
    if (!v.IsObject()) {
        ok = false;
        return m;
    }
    m.level = intOf(v, "level", ok);
    m.attempts = intOf(v, "attempts", ok);
    m.won = v.HasMember("won") && v["won"].IsBool() && v["won"].GetBool();
    m.battleTime = static_cast<float>(realOf(v, "battleTime", ok));
    m.stars = intOf(v, "stars", ok);
    m.pointsEarned = intOf(v, "pointsEarned", ok);
    m.pointsGiven = intOf(v, "pointsGiven", ok);
    m.pointsSpent = intOf(v, "pointsSpent", ok);
    m.plane = intOf(v, "plane", ok);
    m.livesLeft = intOf(v, "livesLeft", ok);
    m.bombsLeft = intOf(v, "bombsLeft", ok);
    m.livesUsed = intOf(v, "livesUsed", ok);
    m.bombsUsed = intOf(v, "bombsUsed", ok);
    m.bombOffers = intOf(v, "bombOffers", ok);
    m.reviveOffers = intOf(v, "reviveOffers", ok);
    m.pointsUnspent = intOf(v, "pointsUnspent", ok);
    m.day = realOf(v, "day", ok);
    if (v.HasMember("notWon") && v["notWon"].IsString()) m.notWon = v["notWon"].GetString();
    if (!v.HasMember("refit") || !v["refit"].IsArray() || v["refit"].Size() != 3) {
        ok = false;
        return m;
    }
    const auto& r = v["refit"];
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        if (!r[i].IsInt()) ok = false;
    if (ok) m.refit = {r[0].GetInt(), r[1].GetInt(), r[2].GetInt()};
    return m;
}

} // namespace

std::string CampaignReport::table(const CampaignResult& r) {
    const auto missionCount = static_cast<int>(std::size(Campaign::kOrder));
    std::string out = "campaign " + std::to_string(r.run) + "  seed " + std::to_string(r.seed) + ": " +
                      std::to_string(r.finished) + " of " + std::to_string(missionCount) + " missions finished, " +
                      std::to_string(r.attempts) + " attempts, " + clock(r.playTime) + " of battle, " +
                      std::to_string(r.signIns) + " sign-ins, " + std::to_string(r.videosWatched) + " videos\n";
    out += "  mission  attempts  battle    stars  earned  given  spent  plane            refit A,T,B  "
           "planes lost  bombs used  lives left  bombs left\n";
    for (const CampaignMission& m : r.missions) {
        char line[240];
        const std::string stars = m.level <= 7 ? std::to_string(m.stars) : "-";
        std::snprintf(line, sizeof line,
                      "  %-7d  %-8d  %-8s  %-5s  %-6d  %-5d  %-5d  %d %-14s %-11s  %-11d  %-10d  %-10d  %d%s\n", m.level,
                      m.attempts, clock(m.battleTime).c_str(), stars.c_str(), m.pointsEarned, m.pointsGiven,
                      m.pointsSpent, m.plane, playerKindName(m.plane), refitText(m.refit).c_str(), m.livesUsed,
                      m.bombsUsed, m.livesLeft, m.bombsLeft, m.won ? "" : "  not won");
        out += line;
    }
    if (!r.stalledAt) return out + "  every mission finished\n";
    const std::string why = r.missions.empty() ? std::string() : r.missions.back().notWon;
    return out + "  stalled at mission " + std::to_string(*r.stalledAt) + (why.empty() ? "" : ": " + why) + "\n";
}

std::string CampaignReport::summary(const std::vector<CampaignResult>& results) {
    if (results.empty()) return "no campaign played\n";
    std::map<int, int> stalls;
    struct Totals {
        int attempts = 0, reached = 0, livesUsed = 0;
        double battleTime = 0;
    };
    std::map<int, Totals> totals;
    int complete = 0, totalAttempts = 0;
    double playTime = 0;
    for (const CampaignResult& r : results) {
        complete += !r.stalledAt;
        if (r.stalledAt) ++stalls[*r.stalledAt];
        totalAttempts += r.attempts;
        playTime += r.playTime;
        for (const CampaignMission& m : r.missions) {
            Totals& t = totals[m.level];
            t.attempts += m.attempts;
            t.reached += 1;
            t.livesUsed += m.livesUsed;
            t.battleTime += m.battleTime;
        }
    }
    const auto n = static_cast<double>(results.size());
    char line[200];
    std::snprintf(line, sizeof line, "summary of %zu campaigns: %d finished every mission; mean %.1f attempts, %s of battle\n",
                  results.size(), complete, totalAttempts / n, clock(playTime / n).c_str());
    std::string out = line;
    out += "  mission  reached  mean attempts  mean planes lost  mean battle  stalled here\n";
    for (int level : Campaign::kOrder) {
        const Totals& t = totals[level];
        const double per = t.reached ? 1.0 / t.reached : 0.0;
        std::snprintf(line, sizeof line, "  %-7d  %-7d  %-13.2f  %-16.2f  %-11s  %d\n", level, t.reached,
                      t.attempts * per, t.livesUsed * per, clock(t.battleTime * per).c_str(), stalls[level]);
        out += line;
    }
    return out;
}

std::string CampaignReport::json(const CampaignOptions& options, const std::vector<CampaignResult>& results) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    put(w, "spend", SpendPolicy::name(options.spend));
    put(w, "daysPerMission", options.daysPerMission);
    put(w, "ads", options.ads == Videos::Accept ? "accept" : options.ads == Videos::Decline ? "decline" : "none");
    put(w, "maxAttempts", options.maxAttempts);
    put(w, "pilot", options.pilot.describe().c_str());
    w.Key("campaigns");
    w.StartArray();
    for (const CampaignResult& r : results) writeResult(w, r);
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

std::string CampaignReport::line(const CampaignResult& result) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    writeResult(w, result);
    return buffer.GetString();
}

std::optional<CampaignResult> CampaignReport::fromLine(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    bool ok = true;
    CampaignResult r;
    r.run = intOf(doc, "run", ok);
    r.seed = doc.HasMember("seed") && doc["seed"].IsInt64() ? doc["seed"].GetInt64() : (ok = false, 0);
    r.finished = intOf(doc, "finished", ok);
    r.attempts = intOf(doc, "attempts", ok);
    r.playTime = realOf(doc, "playTime", ok);
    r.days = realOf(doc, "days", ok);
    r.signIns = intOf(doc, "signIns", ok);
    r.videosWatched = intOf(doc, "videosWatched", ok);
    if (doc.HasMember("stalledAt") && doc["stalledAt"].IsInt()) r.stalledAt = doc["stalledAt"].GetInt();
    if (!doc.HasMember("missions") || !doc["missions"].IsArray()) return std::nullopt;
    for (const auto& m : doc["missions"].GetArray()) r.missions.push_back(missionOf(m, ok));
    if (!ok) return std::nullopt;
    return r;
}

namespace {

// Every campaign's line of one mission, in the order the missions open.
struct MissionRow {
    int level = 0;
    std::vector<const CampaignMission*> played;
};

std::vector<MissionRow> missionRows(const std::vector<CampaignResult>& results) {
    std::vector<MissionRow> rows;
    for (int level : Campaign::kOrder) {
        MissionRow row{level, {}};
        for (const CampaignResult& r : results)
            for (const CampaignMission& m : r.missions)
                if (m.level == level) row.played.push_back(&m);
        rows.push_back(row);
    }
    return rows;
}

template <class Of>
double meanOf(const MissionRow& row, Of of) {
    double sum = 0;
    for (const CampaignMission* m : row.played) sum += of(*m);
    return row.played.empty() ? 0.0 : sum / static_cast<double>(row.played.size());
}

template <class Test>
int countOf(const MissionRow& row, Test test) {
    int n = 0;
    for (const CampaignMission* m : row.played) n += test(*m) ? 1 : 0;
    return n;
}

std::string planesFlown(const MissionRow& row) {
    std::map<int, int> planes;
    for (const CampaignMission* m : row.played) ++planes[m->plane];
    std::string out;
    for (const auto& [plane, n] : planes)
        out += (out.empty() ? "" : ", ") + std::to_string(plane) + " " + playerKindName(plane) + " (" + std::to_string(n) + ")";
    return out.empty() ? "-" : out;
}

std::string td(const std::string& text) { return "<td>" + text + "</td>"; }

std::string funnelTable(const std::vector<MissionRow>& rows, size_t campaigns) {
    std::string out = "<table>\n<tr><th>mission</th><th class=\"left\">reached</th><th>won</th><th>won first try</th>"
                      "<th>mean attempts</th><th>attempts</th><th>mean planes lost</th><th>mean bombs used</th>"
                      "<th>bomb offers opened</th><th>revive offers opened</th>"
                      "<th class=\"left\">plane flown (campaigns)</th></tr>\n";
    for (const MissionRow& row : rows) {
        const auto reached = static_cast<int>(row.played.size());
        const double share = campaigns ? reached / static_cast<double>(campaigns) : 0.0;
        int attempts = 0, bombOffers = 0, reviveOffers = 0;
        for (const CampaignMission* m : row.played) {
            attempts += m->attempts;
            bombOffers += m->bombOffers;
            reviveOffers += m->reviveOffers;
        }
        out += "<tr><th>" + std::to_string(row.level) + "</th><td class=\"left nowrap\"><span class=\"bar\" style=\"width:" +
               std::to_string(std::lround(share * 160)) + "px\"></span> " + std::to_string(reached) + " of " +
               std::to_string(campaigns) + "</td>" +
               td(std::to_string(countOf(row, [](const CampaignMission& m) { return m.won; }))) +
               td(std::to_string(countOf(row, [](const CampaignMission& m) { return m.won && m.attempts == 1; }))) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.attempts; }), 2)) +
               td(std::to_string(attempts)) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.livesUsed; }), 2)) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.bombsUsed; }), 2)) +
               td(std::to_string(bombOffers)) + td(std::to_string(reviveOffers)) + "<td class=\"left\">" + HtmlPage::escape(planesFlown(row)) + "</td></tr>\n";
    }
    return out + "</table>\n";
}

std::string economyTable(const std::vector<MissionRow>& rows) {
    std::string out = "<table>\n<tr><th>mission</th><th>day</th><th>refit points given<br>(sign-in, videos)</th>"
                      "<th>earned in battle</th><th>spent</th><th>unspendable<br>(plane capped)</th>"
                      "<th>campaigns capped</th><th>lives carried</th><th>campaigns at " +
                      std::to_string(CGlobalData::kMaxLives) + " lives</th><th>bombs in stock</th></tr>\n";
    for (const MissionRow& row : rows) {
        if (row.played.empty()) continue;
        out += "<tr><th>" + std::to_string(row.level) + "</th>" +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.day; }), 1)) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.pointsGiven; }), 1)) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.pointsEarned; }), 1)) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.pointsSpent; }), 1)) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.pointsUnspent; }), 1)) +
               td(std::to_string(countOf(row, [](const CampaignMission& m) { return m.pointsUnspent > 0; }))) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.livesLeft; }), 1)) +
               td(std::to_string(countOf(row, [](const CampaignMission& m) { return m.livesLeft >= CGlobalData::kMaxLives; }))) +
               td(HtmlPage::fixed(meanOf(row, [](const CampaignMission& m) { return m.bombsLeft; }), 1)) + "</tr>\n";
    }
    return out + "</table>\n";
}

// The first mission at which `test` holds in at least one campaign, as a sentence.
template <class Test>
std::string firstWhere(const std::vector<MissionRow>& rows, Test test, const std::string& what) {
    for (const MissionRow& row : rows)
        if (int n = countOf(row, test); n > 0)
            return "<li>" + what + " first at mission " + std::to_string(row.level) + " (" + std::to_string(n) + " of " +
                   std::to_string(row.played.size()) + " campaigns there).</li>\n";
    return "<li>" + what + ": never.</li>\n";
}

} // namespace

std::string CampaignReport::html(const CampaignOptions& options, const std::vector<CampaignResult>& results) {
    const std::vector<MissionRow> rows = missionRows(results);
    int complete = 0, videos = 0, bombOffers = 0, reviveOffers = 0;
    for (const CampaignResult& r : results) {
        complete += r.stalledAt ? 0 : 1;
        videos += r.videosWatched;
        for (const CampaignMission& m : r.missions) {
            bombOffers += m.bombOffers;
            reviveOffers += m.reviveOffers;
        }
    }
    const char* ads = options.ads == Videos::Accept ? "accepted" : options.ads == Videos::Decline ? "declined" : "none on offer";
    std::string body = "<p>Pilot <b>" + HtmlPage::escape(options.pilot.describe()) + "</b>, " +
                       std::to_string(results.size()) + " campaigns from seed " + std::to_string(options.seed) +
                       " on " + HtmlPage::configName(options.config) +
                       ", refit points spent " + SpendPolicy::name(options.spend) + ", a visit every " +
                       HtmlPage::fixed(options.daysPerMission, 2) + " days (one mission a visit), videos " + ads + ", at most " +
                       std::to_string(options.maxAttempts) + " attempts per mission.</p>\n<p>" + std::to_string(complete) +
                       " of " + std::to_string(results.size()) + " campaigns finished every mission; " +
                       std::to_string(bombOffers) + " bomb and " + std::to_string(reviveOffers) +
                       " revive video offers opened in battle; " + std::to_string(videos) +
                       " refit-point videos watched between missions.</p>\n";
    body += "<h2>Funnel: missions in the order they open</h2>\n" + funnelTable(rows, results.size());
    body += "<h2>Economy over the days (means over the campaigns that reached each mission, before its last attempt; "
            "lives and bombs after it)</h2>\n" + economyTable(rows);
    body += "<ul class=\"note\">\n" +
            firstWhere(rows, [](const CampaignMission& m) { return m.pointsUnspent > 0; },
                       "Refit points left that the plane has no room for") +
            firstWhere(rows, [](const CampaignMission& m) { return m.livesLeft >= CGlobalData::kMaxLives; },
                       "Lives at the cap of " + std::to_string(CGlobalData::kMaxLives)) +
            firstWhere(rows, [](const CampaignMission& m) { return m.bombOffers + m.reviveOffers > 0; },
                       "A video offer opened in battle") +
            "</ul>\n";
    return HtmlPage::page("Tessaro campaign: " + std::to_string(results.size()) + " campaigns", body);
}

} // namespace platform::sim
