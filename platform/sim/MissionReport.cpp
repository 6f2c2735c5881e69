#include "platform/sim/MissionReport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/sim/HitLedger.h"
#include "platform/sim/JsonPut.h"
#include "platform/sim/MissionObserver.h"
#include "platform/sim/StallReport.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"

namespace platform::sim {

namespace {

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string row(const std::string& name, const std::string& value) {
    std::string line = "  " + name;
    line.resize(20, ' ');
    return line + value + "\n";
}

std::string seconds(const std::optional<float>& value) { return value ? format("%.2f s", *value) : "-"; }

std::string itemList(const std::array<int, MissionStats::kItemKinds>& counts) {
    std::string list;
    for (int kind = 1; kind < MissionStats::kItemKinds; ++kind) {
        if (counts[static_cast<size_t>(kind)] == 0) continue;
        if (!list.empty()) list += ", ";
        list += std::string(MissionObserver::itemName(kind)) + " " + std::to_string(counts[static_cast<size_t>(kind)]);
    }
    return list.empty() ? "none" : list;
}

template <size_t N>
std::string kindRows(const std::array<int, N>& sent, const std::array<int, N>& destroyed, const char* (*name)(int)) {
    std::string out;
    for (size_t kind = 0; kind < N; ++kind) {
        if (sent[kind] == 0 && destroyed[kind] == 0) continue;
        char line[96];
        std::snprintf(line, sizeof line, "    %-18s %6d %10d\n", name(static_cast<int>(kind)), sent[kind], destroyed[kind]);
        out += line;
    }
    return out;
}

double mean(double sum, int count) { return count > 0 ? sum / count : 0.0; }

// A table line without the padding after its last column.
std::string tableLine(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text + "\n";
}

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

HitSource sourceAt(int i) { return static_cast<HitSource>(i); }

constexpr size_t kSourceWidth = 17;
constexpr size_t kTargetWidth = 38;
constexpr size_t kPartWidth = 33;

std::string sourceHeads() {
    std::string out;
    for (int i = 0; i < kHitSourceCount; ++i) out += padded(std::string(" ") + HitLedger::sourceName(sourceAt(i)), kSourceWidth);
    return out;
}

// "hits (damage)" of each source.
std::string sourceColumns(const HitsBySource& hits) {
    std::string out;
    for (const HitCount& c : hits) {
        // Appended: GCC 12 warns falsely (-Wrestrict) at -O3 on a literal plus a string.
        std::string column = " ";
        column += std::to_string(c.hits);
        column += " (";
        column += std::to_string(c.damage);
        column += ')';
        out += padded(column, kSourceWidth);
    }
    return out;
}

std::string hitRows(const std::vector<TargetHits>& targets) {
    if (targets.empty()) return "";
    std::string out = tableLine(padded("  hits dealt (damage)", kTargetWidth) + sourceHeads());
    for (const TargetHits& t : targets) out += tableLine(padded("    " + t.target, kTargetWidth) + sourceColumns(t.bySource));
    return out;
}

std::string clockOr(const std::optional<float>& value) { return value ? format("%.2f", *value) : "-"; }

std::string bossRows(const std::vector<BossFight>& fights) {
    if (fights.empty()) return "";
    std::string out = tableLine(padded("  boss fights         part       open at   down at", kPartWidth + 19) + sourceHeads());
    for (const BossFight& f : fights) {
        out += tableLine("    boss " + std::to_string(f.boss) + "            came at " + format("%.2f s", f.arrivedAt) +
                         (f.beatenAt ? ", beaten at " + format("%.2f s", *f.beatenAt) : std::string(", not beaten")));
        for (const BossPart& p : f.parts)
            out += tableLine(padded("                      " + p.name, kPartWidth) + padded(clockOr(p.openedAt), 10) +
                             padded(clockOr(p.downAt), 9) + sourceColumns(p.hits));
    }
    return out;
}

// Mean hits per run of one source, every target together.
double meanHits(const std::vector<MissionStats>& runs, HitSource source) {
    double hits = 0;
    for (const MissionStats& s : runs)
        for (const TargetHits& t : s.hitsDealt) hits += t.bySource[static_cast<size_t>(source)].hits;
    return mean(hits, static_cast<int>(runs.size()));
}

// Two decimals, as a number (JSON) that prints the same everywhere.
double twoPlaces(double value) { return static_cast<double>(static_cast<long long>(value * 100.0 + (value < 0 ? -0.5 : 0.5))) / 100.0; }

template <class Writer, size_t N>
void writeKinds(Writer& w, const std::array<int, N>& sent, const std::array<int, N>& destroyed, const char* (*name)(int)) {
    w.StartObject();
    for (size_t kind = 0; kind < N; ++kind) {
        if (sent[kind] == 0 && destroyed[kind] == 0) continue;
        w.Key(name(static_cast<int>(kind)));
        w.StartObject();
        w.Key("sent");
        w.Int(sent[kind]);
        w.Key("destroyed");
        w.Int(destroyed[kind]);
        w.EndObject();
    }
    w.EndObject();
}


template <class Writer>
void writeOptionalSeconds(Writer& w, const char* key, const std::optional<float>& value) {
    w.Key(key);
    if (value)
        w.Double(twoPlaces(*value));
    else
        w.Null();
}

template <class Writer>
void writeSources(Writer& w, const HitsBySource& hits) {
    w.StartObject();
    for (int i = 0; i < kHitSourceCount; ++i) {
        const HitCount& c = hits[static_cast<size_t>(i)];
        w.Key(HitLedger::sourceName(sourceAt(i)));
        w.StartObject();
        put(w, "hits", c.hits);
        put(w, "damage", c.damage);
        w.EndObject();
    }
    w.EndObject();
}

template <class Writer>
void writeHitsDealt(Writer& w, const std::vector<TargetHits>& targets) {
    w.Key("hitsDealt");
    w.StartObject();
    for (const TargetHits& t : targets) {
        w.Key(t.target.c_str());
        writeSources(w, t.bySource);
    }
    w.EndObject();
}

template <class Writer>
void writeBossFights(Writer& w, const std::vector<BossFight>& fights) {
    w.Key("bossFights");
    w.StartArray();
    for (const BossFight& f : fights) {
        w.StartObject();
        put(w, "boss", f.boss);
        put(w, "arrivedAt", twoPlaces(f.arrivedAt));
        writeOptionalSeconds(w, "beatenAt", f.beatenAt);
        w.Key("parts");
        w.StartArray();
        for (const BossPart& p : f.parts) {
            w.StartObject();
            put(w, "name", p.name.c_str());
            writeOptionalSeconds(w, "openedAt", p.openedAt);
            writeOptionalSeconds(w, "downAt", p.downAt);
            w.Key("hits");
            writeSources(w, p.hits);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

} // namespace

std::string MissionReport::runTable(const MissionStats& s) {
    std::string out = "run " + std::to_string(s.run) + "  seed " + std::to_string(s.seed) + "  level " +
                      std::to_string(s.level) + "  plane " + std::to_string(s.plane) + "\n";
    out += row("outcome", s.outcome);
    if (const std::string why = StallReport::explain(s); !why.empty()) out += row("not won", why);
    out += row("destroyed", std::to_string(s.destruction) + " %");
    out += row("stars", std::to_string(s.stars));
    out += row("final score", std::to_string(s.score));
    out += row("boss arrives", seconds(s.bossAt));
    out += row("boss beaten in", seconds(s.bossKill));
    if (s.level == 8) out += row("bosses beaten", std::to_string(s.bossesBeaten));
    out += row("lives used", std::to_string(s.livesUsed));
    out += row("super bombs used", std::to_string(s.bombsUsed));
    out += row("hits taken", std::to_string(s.hitsTaken) + " (" + std::to_string(s.damageTaken) + " damage)");
    out += row("damage per minute", format("%.1f", s.damagePerMinute()));
    if (!s.killedBy.empty()) {
        std::string killers;
        for (const std::string& k : s.killedBy) killers += (killers.empty() ? "" : ", ") + k;
        out += row("planes lost to", killers);
    }
    out += row("video offers", std::to_string(s.bombOffers) + " bomb, " + std::to_string(s.reviveOffers) + " revive");
    out += row("battle time", format("%.2f s", s.battleTime));
    out += row("items dropped", std::to_string(s.itemsDropped[0]));
    out += row("items picked", itemList(s.itemsPicked));
    out += "  enemies             kind                 sent  destroyed\n";
    out += kindRows(s.airSent, s.airDestroyed, MissionObserver::enemyName);
    out += kindRows(s.groundSent, s.groundDestroyed, MissionObserver::groundName);
    out += hitRows(s.hitsDealt);
    out += bossRows(s.bossFights);
    return out;
}

MissionReport::Summary MissionReport::summarize(const std::vector<MissionStats>& runs) {
    Summary sum;
    double score = 0, destruction = 0, stars = 0, lives = 0, bombs = 0, bossAt = 0, bossKill = 0;
    for (const MissionStats& s : runs) {
        ++sum.runs;
        sum.won += s.outcome == "won";
        sum.lost += s.outcome == "lost";
        sum.timedOut += s.outcome == "timeout";
        sum.stopped += s.outcome == "stopped";
        score += s.score;
        destruction += s.destruction;
        stars += s.stars;
        lives += s.livesUsed;
        bombs += s.bombsUsed;
        if (s.bossAt) {
            ++sum.bossMet;
            bossAt += *s.bossAt;
        }
        if (s.bossKill) {
            ++sum.bossBeaten;
            bossKill += *s.bossKill;
        }
    }
    sum.winRate = mean(100.0 * sum.won, sum.runs);
    sum.meanScore = mean(score, sum.runs);
    sum.meanDestruction = mean(destruction, sum.runs);
    sum.meanStars = mean(stars, sum.runs);
    sum.meanLivesUsed = mean(lives, sum.runs);
    sum.meanBombsUsed = mean(bombs, sum.runs);
    sum.meanBossAt = mean(bossAt, sum.bossMet);
    sum.meanBossKill = mean(bossKill, sum.bossBeaten);
    sum.meanBulletHits = meanHits(runs, HitSource::Bullet);
    sum.meanBombHits = meanHits(runs, HitSource::Bomb);
    sum.meanRamHits = meanHits(runs, HitSource::Ram);
    return sum;
}

std::vector<int> MissionReport::levelsOf(const std::vector<MissionStats>& runs) {
    std::vector<int> levels;
    for (const MissionStats& s : runs)
        if (std::find(levels.begin(), levels.end(), s.level) == levels.end()) levels.push_back(s.level);
    return levels;
}

std::vector<MissionStats> MissionReport::runsOfLevel(const std::vector<MissionStats>& runs, int level) {
    std::vector<MissionStats> picked;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(picked), [level](const MissionStats& s) { return s.level == level; });
    return picked;
}

std::string MissionReport::summaryTable(const std::vector<MissionStats>& runs) {
    std::string out;
    for (int level : levelsOf(runs)) out += levelSummary(level, runsOfLevel(runs, level));
    return out;
}

std::string MissionReport::levelSummary(int level, const std::vector<MissionStats>& runs) {
    const Summary s = summarize(runs);
    std::string out = "summary  level " + std::to_string(level) + "  runs " + std::to_string(s.runs) + "\n";
    out += row("won", std::to_string(s.won) + " (" + format("%.1f", s.winRate) + " %)");
    out += row("lost", std::to_string(s.lost));
    out += row("timed out", std::to_string(s.timedOut));
    if (s.stopped) out += row("stopped", std::to_string(s.stopped));
    out += row("mean score", format("%.1f", s.meanScore));
    out += row("mean destroyed", format("%.1f %%", s.meanDestruction));
    out += row("mean stars", format("%.2f", s.meanStars));
    out += row("mean lives used", format("%.2f", s.meanLivesUsed));
    out += row("mean bombs used", format("%.2f", s.meanBombsUsed));
    out += row("boss arrives", s.bossMet ? format("%.2f s", s.meanBossAt) : "-");
    out += row("boss beaten in", s.bossBeaten ? format("%.2f s", s.meanBossKill) + " (" + std::to_string(s.bossBeaten) + " runs)" : "-");
    out += row("mean hits dealt", "bullet " + format("%.1f", s.meanBulletHits) + ", bomb " + format("%.1f", s.meanBombHits) +
                                      ", ram " + format("%.1f", s.meanRamHits));
    return out;
}

std::string MissionReport::json(const std::vector<MissionStats>& runs) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    w.StartObject();
    w.Key("runs");
    w.StartArray();
    for (const MissionStats& s : runs) {
        w.StartObject();
        put(w, "run", s.run);
        put(w, "seed", s.seed);
        put(w, "level", s.level);
        put(w, "plane", s.plane);
        put(w, "outcome", s.outcome.c_str());
        put(w, "destroyed", s.destruction);
        put(w, "stars", s.stars);
        put(w, "score", s.score);
        writeOptionalSeconds(w, "bossAt", s.bossAt);
        writeOptionalSeconds(w, "bossKill", s.bossKill);
        put(w, "bossesBeaten", s.bossesBeaten);
        put(w, "livesUsed", s.livesUsed);
        put(w, "bombsUsed", s.bombsUsed);
        put(w, "hitsTaken", s.hitsTaken);
        put(w, "damageTaken", s.damageTaken);
        put(w, "damagePerMinute", twoPlaces(s.damagePerMinute()));
        w.Key("killedBy");
        w.StartArray();
        for (const std::string& k : s.killedBy) w.String(k.c_str());
        w.EndArray();
        put(w, "bombOffers", s.bombOffers);
        put(w, "reviveOffers", s.reviveOffers);
        put(w, "battleTime", twoPlaces(s.battleTime));
        put(w, "frames", s.frames);
        put(w, "itemsDropped", s.itemsDropped[0]);
        w.Key("itemsPicked");
        w.StartObject();
        for (int kind = 1; kind < MissionStats::kItemKinds; ++kind) {
            if (s.itemsPicked[static_cast<size_t>(kind)] == 0) continue;
            w.Key(MissionObserver::itemName(kind));
            w.Int(s.itemsPicked[static_cast<size_t>(kind)]);
        }
        w.EndObject();
        w.Key("air");
        writeKinds(w, s.airSent, s.airDestroyed, MissionObserver::enemyName);
        w.Key("ground");
        writeKinds(w, s.groundSent, s.groundDestroyed, MissionObserver::groundName);
        writeHitsDealt(w, s.hitsDealt);
        writeBossFights(w, s.bossFights);
        w.Key("notWon");
        if (const std::string why = StallReport::explain(s); !why.empty())
            w.String(why.c_str(), static_cast<rapidjson::SizeType>(why.size()));
        else
            w.Null();
        w.EndObject();
    }
    w.EndArray();
    w.Key("summary");
    w.StartArray();
    for (int level : levelsOf(runs)) {
        const Summary sum = summarize(runsOfLevel(runs, level));
        w.StartObject();
        put(w, "level", level);
        put(w, "runs", sum.runs);
        put(w, "won", sum.won);
        put(w, "lost", sum.lost);
        put(w, "timedOut", sum.timedOut);
        put(w, "stopped", sum.stopped);
        put(w, "winRate", twoPlaces(sum.winRate));
        put(w, "meanScore", twoPlaces(sum.meanScore));
        put(w, "meanDestroyed", twoPlaces(sum.meanDestruction));
        put(w, "meanStars", twoPlaces(sum.meanStars));
        put(w, "meanLivesUsed", twoPlaces(sum.meanLivesUsed));
        put(w, "meanBombsUsed", twoPlaces(sum.meanBombsUsed));
        put(w, "meanBossAt", twoPlaces(sum.meanBossAt));
        put(w, "meanBossKill", twoPlaces(sum.meanBossKill));
        put(w, "meanBulletHits", twoPlaces(sum.meanBulletHits));
        put(w, "meanBombHits", twoPlaces(sum.meanBombHits));
        put(w, "meanRamHits", twoPlaces(sum.meanRamHits));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

} // namespace platform::sim
