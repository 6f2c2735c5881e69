#include "platform/sim/Campaign.h"

#include <algorithm>
#include <cmath>

#include "game/data/CGlobalData.h"
#include "game/menus/MRQDLayer.h"
#include "game/menus/SelectMission.h"
#include "platform/sim/CampaignReport.h"
#include "platform/sim/OutputCheck.h"
#include "platform/sim/PlaneChoice.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/StallReport.h"
#include "platform/sim/TempFolder.h"
#include "platform/sim/WorkerPool.h"

#include <unistd.h>

namespace platform::sim {

// The player's side of a campaign: the store it plays on and what it keeps in mind.
struct Campaign::Player {
    TempFolder store{"tessaro-campaign-store"};
    int plane = PK_DEFAULT;
    int ladderDay = 1;                    // the sign-in day 1..7 collected next
    std::optional<int64_t> lastSignIn;    // the day of the last sign-in collected, from day 0
    double day = 0.0;        // simulated days gone by
    int attempt = 0;         // missions flown
};

namespace {

// The game's data over the campaign's store, as a new start of the game would load it.
CGlobalData& reopen(const std::string& storeDir, const std::string& documentsDir) {
    return *CGlobalData::resetForTests(storeDir, documentsDir);
}

Refit placedRefit(const CGlobalData& data) { return {data.m_nPlayerArmor, data.m_nPlayerAttack, data.m_nPlayerBouns}; }

} // namespace

Campaign::Campaign(CampaignOptions options) : m_options(std::move(options)) {}

bool Campaign::prepare(std::string& error) {
    if (auto problem = Simulator::artProblem(m_options.assetsDir, m_options.withoutArt)) {
        error = *problem;
        return false;
    }
    return m_documents.prepare(m_options.config, std::vector<int>(std::begin(kOrder), std::end(kOrder)), error);
}

std::optional<int> Campaign::nextMission(const std::vector<int>& won) {
    for (int level : kOrder)
        if (SelectMission::isLevelUnlocked(level) && std::find(won.begin(), won.end(), level) == won.end()) return level;
    return std::nullopt;
}

int Campaign::collectSignIn(CGlobalData& data, int day) {
    const int reward = MRQDLayer::rewardOfDay(day);
    if (MRQDLayer::givesPoints(day))
        data.addPlayerPoint(reward);
    else
        data.addSuperBombNum(reward);
    return day % MRQDLayer::kDays + 1;
}

void Campaign::betweenMissions(Player& player, CampaignMission& mission, CampaignResult& result) {
    CGlobalData& data = reopen(player.store.path(), m_documents.dir());
    const int pointsAtStart = data.m_nPlayerPoint;
    // The dialog offers one card a day, and only on a day the player opens the game.
    const auto today = static_cast<int64_t>(std::floor(player.day));
    if (!player.lastSignIn || today > *player.lastSignIn) {
        player.ladderDay = collectSignIn(data, player.ladderDay);
        player.lastSignIn = today;
        ++result.signIns;
    }
    if (m_options.ads == Videos::Accept) {
        data.addPlayerPoint(1);  // the main menu's refit-point video, once per break
        ++result.videosWatched;
    }
    mission.pointsGiven += data.m_nPlayerPoint - pointsAtStart;
    player.plane = PlaneChoice::choose(data, player.plane);
    data.setSelectedPlayerID(static_cast<unsigned>(player.plane));
    mission.pointsSpent += SpendPolicy::spend(m_options.spend, data);
    mission.pointsUnspent = data.m_nPlayerPoint;
    mission.day = player.day;
    mission.plane = player.plane;
    mission.refit = placedRefit(data);
}

CampaignResult Campaign::play(int run, int64_t seed) {
    CampaignResult result;
    result.run = run;
    result.seed = seed;
    Player player;
    reopen(player.store.path(), m_documents.dir());  // a first start writes the first-run store
    std::vector<int> won;
    while (const std::optional<int> level = nextMission(won)) {
        result.missions.push_back({});
        CampaignMission& mission = result.missions.back();
        mission.level = *level;
        while (!mission.won && mission.attempts < m_options.maxAttempts) {
            betweenMissions(player, mission, result);
            SimOptions options;
            options.levels = {*level};
            options.plane = player.plane;
            options.ads = m_options.ads != Videos::None;
            options.acceptRevives = m_options.ads == Videos::Accept;
            options.maxTime = m_options.maxTime;
            options.assetsDir = m_options.assetsDir;
            options.withoutArt = m_options.withoutArt;
            options.pilot = m_options.pilot;
            Simulator simulator(options, m_documents.dir());
            const int pointsBefore = CGlobalData::getSingleton()->m_nPlayerPoint;
            const MissionStats stats =
                simulator.flyOver(player.store.path(), *level, player.attempt + 1, seed * kSeedStride + player.attempt);
            ++player.attempt;
            player.day += m_options.daysPerMission;

            CGlobalData& data = reopen(player.store.path(), m_documents.dir());
            ++mission.attempts;
            mission.won = stats.outcome == "won";
            mission.notWon = StallReport::explain(stats);
            mission.battleTime += stats.battleTime;
            mission.livesUsed += stats.livesUsed;
            mission.bombsUsed += stats.bombsUsed;
            mission.bombOffers += stats.bombOffers;
            mission.reviveOffers += stats.reviveOffers;
            mission.pointsEarned += data.m_nPlayerPoint - pointsBefore;
            mission.stars = *level <= 7 ? data.m_nLevelPoint[static_cast<size_t>(*level - 1)] : 0;
            mission.livesLeft = data.m_nLifeNumber;
            mission.bombsLeft = data.m_nSuperBombNum;
            result.playTime += stats.battleTime;
        }
        result.attempts += mission.attempts;
        if (!mission.won) {
            result.stalledAt = *level;
            break;
        }
        won.push_back(*level);
        ++result.finished;
    }
    result.days = player.day;
    return result;
}

int Campaign::run(std::FILE* out, std::FILE* err) {
    std::string error;
    // A report that cannot be written is said before the campaigns are played, not after.
    if (auto problem = m_options.report.empty() ? std::nullopt : OutputCheck::problem({m_options.report})) {
        std::fprintf(err, "tessaro sim: %s (--report)\n", problem->c_str());
        return 1;
    }
    if (!prepare(error)) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    const bool progress = !m_options.json && ::isatty(::fileno(err));
    auto report = [&](int done, int total) {
        if (!progress) return;
        std::fprintf(err, "\rcampaign: %d/%d played ", done, total);
        std::fflush(err);
    };
    // Every campaign comes back as its line, from a worker or from here alike.
    auto work = [this](int i) { return CampaignReport::line(play(i + 1, m_options.seed + i)); };
    std::vector<std::string> lines;
    const bool played = WorkerPool::run(m_options.jobs, m_options.runs, work, report, lines, error);
    if (progress) std::fputc('\n', err);
    std::vector<CampaignResult> results;
    for (size_t i = 0; played && i < lines.size(); ++i) {
        std::optional<CampaignResult> result = CampaignReport::fromLine(lines[i]);
        if (!result) {
            error = "the result of campaign " + std::to_string(i + 1) + " cannot be read";
            break;
        }
        results.push_back(*result);
    }
    if (!played || results.size() != lines.size()) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    if (!m_options.report.empty()) {
        std::FILE* page = std::fopen(m_options.report.c_str(), "wb");
        const std::string text = CampaignReport::html(m_options, results);
        const bool written = page && std::fwrite(text.data(), 1, text.size(), page) == text.size();
        if (page && std::fclose(page) != 0) page = nullptr;
        if (!written || !page) {
            std::fprintf(err, "tessaro sim: cannot write the report '%s'\n", m_options.report.c_str());
            return 1;
        }
    }
    if (m_options.json) {
        std::fputs(CampaignReport::json(m_options, results).c_str(), out);
        return 0;
    }
    for (const CampaignResult& r : results) {
        std::fputs(CampaignReport::table(r).c_str(), out);
        std::fputc('\n', out);
    }
    std::fputs(CampaignReport::summary(results).c_str(), out);
    return 0;
}

} // namespace platform::sim
