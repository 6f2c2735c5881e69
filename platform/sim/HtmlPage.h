#pragma once
#include <string>
#include <vector>

namespace platform::sim {

// The pieces of the simulator's HTML reports: one self-contained page (its style inside, no
// scripts, nothing fetched), text made safe for HTML, and the cells of a heat map coloured on
// the RateScale with their number of runs and 95 % interval.
class HtmlPage {
public:
    // Every character that means something in HTML, as its entity.
    static std::string escape(const std::string& text);
    // "the game's ConfigData" or "ConfigData 'FILE'", the name escaped.
    static std::string configName(const std::string& config);
    static std::string page(const std::string& title, const std::string& body);

    // A heat-map cell: the win rate in percent, the runs and the Wilson 95 % interval.
    static std::string rateCell(int wins, int runs, const std::string& tip);
    // A cell coloured as `rate` with `text` in it.
    static std::string colouredCell(double rate, const std::string& text, const std::string& tip);
    // The colour scale with its ends named.
    static std::string scaleLegend(const std::string& low, const std::string& high);

    // Missions in the order the wheel opens them (1, 2, 3, 4, 9, 5, 6, 7, then the endless 8).
    static std::vector<int> inOpeningOrder(std::vector<int> levels);
    // "8*" for the endless mission.
    static std::string levelLabel(int level);
    static std::string fixed(double value, int places);
};

} // namespace platform::sim
