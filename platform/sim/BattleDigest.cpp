/*
 * Reduces the running game to a few numbers and converts them to and from one line of text, so
 * that two runs can be compared frame by frame. The frame number is not part of the text:
 * parseValues() takes it from its caller, and returns nothing for text that does not fit.
 */
#include "platform/sim/BattleDigest.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/CGameLayer.h"
#include "game/data/CGlobalData.h"
#include "game/player/CPlayerSprite.h"

namespace platform::sim {

namespace {
int nodesUnder(const engine::Node& node) {
    // Starts at 1 for the node itself, so a scene with two childless children gives 3.
    int count = 1;
    for (const auto& child : node.getChildren()) count += nodesUnder(*child);
    return count;
}
} // namespace

BattleDigest BattleDigest::take(uint64_t frame) {
    BattleDigest d;
    d.frame = frame;
    // Drawing from the shared generator itself would advance it and change the game that is being
    // measured.
    engine::Random copy = engine::Random::shared();
    d.random1 = static_cast<uint32_t>(copy.next31());
    d.random2 = static_cast<uint32_t>(copy.next31());
    d.score = CGlobalData::getSingleton()->m_nScore;
    if (const CGameLayer* layer = CGameLayer::getInstance()) {
        d.objects = static_cast<int>(layer->getChildrenCount());
        if (layer->m_pPlayer) d.hitPoints = layer->m_pPlayer->m_curData.mHealthPoint;
    } else if (const engine::Scene* scene = engine::Director::shared().getRunningScene()) {
        d.objects = nodesUnder(*scene);
    }
    return d;
}

std::string BattleDigest::values() const {
    char text[128];
    std::snprintf(text, sizeof text, "rng=%08" PRIx32 "%08" PRIx32 " score=%d hp=%d objects=%d", random1, random2, score,
                  hitPoints, objects);
    return text;
}

std::optional<BattleDigest> BattleDigest::parseValues(uint64_t frame, const std::string& text) {
    BattleDigest d;
    d.frame = frame;
    char rng[17] = {};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "rng=%16[0-9a-f] score=%d hp=%d objects=%d%n", rng, &d.score, &d.hitPoints,
                    &d.objects, &consumed) != 4)
        return std::nullopt;
    // The scan stops at 16 digits but accepts fewer, so the length is checked here; after the last
    // number only spaces, tabs or carriage returns may follow.
    if (std::string(rng).size() != 16 || text.find_first_not_of(" \t\r", static_cast<size_t>(consumed)) != std::string::npos)
        return std::nullopt;
    // The first eight digits are the first draw: 0123abcd4567ef01 gives 0x0123abcd and 0x4567ef01.
    d.random1 = static_cast<uint32_t>(std::strtoul(std::string(rng, 8).c_str(), nullptr, 16));
    d.random2 = static_cast<uint32_t>(std::strtoul(std::string(rng + 8, 8).c_str(), nullptr, 16));
    return d;
}

} // namespace platform::sim
