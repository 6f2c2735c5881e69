#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/Campaign.h"

namespace platform::sim {

// The campaign's tables: one per campaign with a line per mission, a summary over a batch,
// and the same as one JSON document. A campaign also travels as one line of JSON from a
// worker process (line / fromLine).
class CampaignReport {
public:
    static std::string table(const CampaignResult& result);
    static std::string summary(const std::vector<CampaignResult>& results);
    static std::string json(const CampaignOptions& options, const std::vector<CampaignResult>& results);
    // One page for a browser: the funnel (how many campaigns reached each mission and how many
    // attempts it took) and the economy over the days (refit points, lives, bombs).
    static std::string html(const CampaignOptions& options, const std::vector<CampaignResult>& results);

    static std::string line(const CampaignResult& result);
    static std::optional<CampaignResult> fromLine(const std::string& text);
};

} // namespace platform::sim
