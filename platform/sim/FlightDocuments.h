#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/TempFolder.h"

namespace platform::sim {

// The documents a batch of missions flies with: our own folder, or a copy of our texts beside
// another ConfigData. Read and checked once, before the first mission; a copy lives as long as
// this object, so workers forked later find it.
class FlightDocuments {
public:
    FlightDocuments();

    // `config` empty: the game's own ConfigData. False with `error` when it cannot fly `levels`.
    bool prepare(const std::string& config, const std::vector<int>& levels, std::string& error);

    // The folder the game reads its documents from.
    const std::string& dir() const { return m_dir; }
    // The digest of the ConfigData flown (RulesDigest), once prepared.
    const std::string& rules() const { return m_rules; }

private:
    std::string m_dir;
    std::string m_rules;
    std::unique_ptr<TempFolder> m_copy;
};

} // namespace platform::sim
