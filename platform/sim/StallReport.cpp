#include "platform/sim/StallReport.h"

#include <cmath>
#include <vector>

namespace platform::sim {

namespace {

constexpr int kEndlessLevel = 8;

std::string seconds(double value) { return std::to_string(std::lround(value)) + " s"; }

const HitCount& bullets(const BossPart& part) { return part.hits[static_cast<size_t>(HitSource::Bullet)]; }
const HitCount& bombs(const BossPart& part) { return part.hits[static_cast<size_t>(HitSource::Bomb)]; }

// The parts that could be hit and still stand at the end.
std::vector<const BossPart*> standing(const BossFight& fight) {
    std::vector<const BossPart*> parts;
    for (const BossPart& part : fight.parts)
        if (part.openedAt && !part.downAt) parts.push_back(&part);
    return parts;
}

std::string ordinal(int n) {
    const int tens = n % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

std::string bombNote(const BossPart& part) {
    const HitCount& b = bombs(part);
    if (b.hits == 0) return "";
    return " (bombs only: " + std::to_string(b.hits) + " hits, " + std::to_string(b.damage) + " damage)";
}

// What held the boss up: the first standing part that no bullet hurt, or else the first one
// standing at all.
std::string partDetail(const BossFight& fight, float end) {
    const std::vector<const BossPart*> parts = standing(fight);
    if (parts.empty())
        return "nothing of it could be hit at the end (stage state " + std::to_string(fight.stageState) + ")";
    std::vector<const BossPart*> unhurt;
    for (const BossPart* part : parts)
        if (bullets(*part).damage == 0) unhurt.push_back(part);
    if (unhurt.empty()) {
        const BossPart& part = *parts.front();
        return part.name + " took " + std::to_string(bullets(part).damage) + " bullet damage in " +
               seconds(end - *part.openedAt) + " and still stands";
    }
    const BossPart& first = *unhurt.front();
    std::string text = first.name + " took no bullet damage in " + seconds(end - *first.openedAt) + bombNote(first);
    for (size_t i = 1; i < unhurt.size(); ++i) text += (i == 1 ? "; so did " : ", ") + unhurt[i]->name;
    return text;
}

} // namespace

std::string StallReport::explain(const MissionStats& stats) {
    if (stats.outcome == "won" || stats.outcome == "stopped") return "";
    const std::string mission = "mission " + std::to_string(stats.level) + ": ";
    return mission + (stats.outcome == "lost" ? lost(stats) : timedOut(stats));
}

std::string StallReport::bossName(const MissionStats& stats, const BossFight& fight) {
    std::string name = "boss " + std::to_string(fight.boss);
    if (stats.level == kEndlessLevel) name += " (the " + ordinal(static_cast<int>(stats.bossFights.size())) + ")";
    return name;
}

std::string StallReport::lost(const MissionStats& stats) {
    const std::string when = " at " + seconds(stats.battleTime);
    const std::string planes = "the plane was lost (" + std::to_string(stats.livesUsed) + " planes lost) ";
    if (stats.bossFights.empty()) return planes + "before any boss came" + when;
    const BossFight& fight = stats.bossFights.back();
    if (fight.beatenAt) return planes + "after " + bossName(stats, fight) + " was beaten" + when;
    return planes + "fighting " + bossName(stats, fight) + when + ": " + partDetail(fight, stats.battleTime);
}

std::string StallReport::timedOut(const MissionStats& stats) {
    const std::string spent = seconds(stats.battleTime);
    if (stats.bossFights.empty()) return "no boss came in " + spent + " of battle";
    const BossFight& fight = stats.bossFights.back();
    if (!fight.beatenAt) return bossStands(stats, fight);
    const std::string beatenCount = std::to_string(stats.bossesBeaten) + (stats.bossesBeaten == 1 ? " boss" : " bosses");
    return beatenCount + " beaten, the last at " + seconds(*fight.beatenAt) +
           ", but the battle did not end in " + spent;
}

std::string StallReport::bossStands(const MissionStats& stats, const BossFight& fight) {
    return bossName(stats, fight) + " not beaten in " + seconds(stats.battleTime - fight.arrivedAt) + " (it came at " +
           seconds(fight.arrivedAt) + "): " + partDetail(fight, stats.battleTime);
}

} // namespace platform::sim
