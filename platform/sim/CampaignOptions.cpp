#include "platform/sim/CampaignOptions.h"

#include <vector>

#include "platform/sim/FlagTable.h"

namespace platform::sim {

namespace {

using Table = FlagTable<CampaignOptions>;

bool setSpend(CampaignOptions& o, const std::string& v, std::string& error) {
    const auto kind = SpendPolicy::parse(v);
    if (!kind) {
        error = "--spend must be balanced, attack or armour, not '" + v + "'";
        return false;
    }
    o.spend = *kind;
    return true;
}

bool setDays(CampaignOptions& o, const std::string& v, std::string& error) {
    double days = 0;
    if (!parseNumber(v, days) || days < 0 || days > 365) {
        error = "--days-per-mission must be a number of days from 0 to 365 (like 1, 3 or 0.5), not '" + v + "'";
        return false;
    }
    o.daysPerMission = days;
    return true;
}

bool setAds(CampaignOptions& o, const std::string& v, std::string& error) {
    if (v == "none") o.ads = Videos::None;
    else if (v == "decline") o.ads = Videos::Decline;
    else if (v == "accept") o.ads = Videos::Accept;
    else {
        error = "--ads must be none, decline or accept, not '" + v + "'";
        return false;
    }
    return true;
}

bool setPilot(CampaignOptions& o, const std::string& v, std::string& error) {
    const std::optional<PilotSkill> skill = PilotSkill::parse(v, error);
    if (skill) o.pilot = *skill;
    return skill.has_value();
}

bool takeCampaign(CampaignOptions&, const std::string&, std::string&) { return true; }

const Table& table() {
    static const Table flags({
        {"--campaign", nullptr, "play the whole game from a fresh store (this mode)", takeCampaign},
        {"--runs", "R", "campaigns to play (default 1)", Table::runs(&CampaignOptions::runs)},
        {"--seed", "S", "seed of the first campaign; campaign i plays with S + i (default 1)",
         Table::seed(&CampaignOptions::seed)},
        {"--spend", "balanced|attack|armour", "how refit points are spent after each mission (default balanced)",
         setSpend},
        {"--days-per-mission", "N",
         "the player opens the game every N days for one mission and collects that day's sign-in (default 1)",
         setDays},
        {"--ads", "none|decline|accept", "rewarded videos: none on offer (default), all declined, or all watched",
         setAds},
        {"--max-attempts", "A", "losses at one mission that stall the campaign (default 10)",
         Table::whole(&CampaignOptions::maxAttempts, 1, CampaignOptions::kMostAttempts, "--max-attempts")},
        {"--max-time", "S", "battle seconds before a mission is called off (default 900)",
         Table::battleSeconds(&CampaignOptions::maxTime, "--max-time")},
        {"--jobs", "N", "campaigns played side by side, one process each (default 1)", Table::jobs(&CampaignOptions::jobs)},
        {"--pilot", "SKILL", PilotSkill::kHelp, setPilot},
        {"--json", nullptr, "print one JSON document instead of the tables", Table::on(&CampaignOptions::json)},
        {"--config", "FILE", "play with this ConfigData instead of the game's",
         Table::text(&CampaignOptions::config, "--config")},
        {"--report", "FILE", "also write the batch as one HTML page to open in a browser (checked before playing)",
         Table::text(&CampaignOptions::report, "--report")},
        {"--assets", "DIR", "read the art pack from DIR instead of the build's",
         Table::text(&CampaignOptions::assetsDir, "--assets")},
        {"--without-art", nullptr, "play even without an art pack (every sprite a box of no size: other figures)",
         Table::on(&CampaignOptions::withoutArt)},
    });
    return flags;
}

} // namespace

CampaignCommandLine::Result CampaignCommandLine::parse(const std::vector<std::string>& args) {
    return table().parseInto<Result>(args);
}

std::string CampaignCommandLine::usage(const std::string& program) {
    return "Usage: " + program + " sim --campaign [options]\n\n" +
           "Plays the missions from a fresh store in the order the mission wheel opens them (1, 2, 3, 4,\n"
           "9, 5, 6, 7; the endless mission 8 is left out), retrying a lost one. The player opens the\n"
           "game for one mission every --days-per-mission days and collects the daily sign-in once on\n"
           "each day it opens the game (every 3 days: one sign-in per visit, not three), spends refit\n"
           "points and switches to a stronger plane between missions: an owned plane whose three hangar\n"
           "bars (armour, attack, bonus, with the points placed) add up to more.\n"
           "With videos accepted, one refit-point video is watched between missions and every revive\n"
           "offer in battle. Attempt j of the campaign with seed s flies with seed s * 1000 + j.\n\nOptions:\n" +
           table().describe() +
           "  --help                show this text\n\nExample:\n  " + program +
           " sim --campaign --runs 10 --spend attack --days-per-mission 1 --ads accept\n";
}

} // namespace platform::sim
