#include "platform/sim/SweepReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/data/GameKinds.h"
#include "platform/sim/HtmlPage.h"
#include "platform/sim/JsonPut.h"
#include "platform/sim/SweepFigures.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"

namespace platform::sim {

namespace {

// The mean of the figure named `json` in kSweepFigures over the cell's runs.
double meanOf(const SweepCell& cell, std::string_view json) {
    for (const SweepFigure& f : kSweepFigures)
        if (json == f.json) return cell.mean(f.of);
    return 0.0;
}

// The mean boss kill time over the runs that beat the boss.
std::optional<double> meanBossKill(const SweepCell& cell) {
    double sum = 0;
    int beaten = 0;
    for (const SweepRun& r : cell.runs)
        if (r.bossKill >= 0) {
            sum += r.bossKill;
            ++beaten;
        }
    return beaten ? std::optional<double>(sum / beaten) : std::nullopt;
}

// What dealt the last hit before the first plane lost, most often over the runs that lost one.
std::string topKiller(const SweepCell& cell) {
    std::vector<std::pair<std::string, int>> counts;
    for (const SweepRun& r : cell.runs) {
        if (r.killedBy == "-") continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&r](const auto& c) { return c.first == r.killedBy; });
        if (it == counts.end())
            counts.emplace_back(r.killedBy, 1);
        else
            ++it->second;
    }
    const auto top = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return top == counts.end() ? "-" : top->first + " (" + std::to_string(top->second) + ")";
}

std::string fixed(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string levelLabel(int level) {
    return level == Sweep::kEndlessLevel ? "8*" : std::to_string(level);
}

// The cell of the first reaction delay flown, or of `reaction` when given.
const SweepCell* find(const std::vector<SweepCell>& cells, int level, int plane, int refit,
                      std::optional<int> reaction = std::nullopt) {
    for (const SweepCell& c : cells)
        if (c.level == level && c.plane == plane && c.refit == refit && (!reaction || c.reaction == *reaction)) return &c;
    return nullptr;
}

} // namespace

std::string SweepReport::csv(const std::vector<SweepCell>& cells) {
    std::string out = "level,plane,plane_name,refit,runs,won,lost,timeout,stopped,success_rate";
    for (const SweepFigure& f : kSweepFigures) out += std::string(",") + f.csv;
    out += ",reaction_ms\n";
    for (const SweepCell& cell : cells) {
        out += std::to_string(cell.level) + "," + std::to_string(cell.plane) + "," + playerKindName(cell.plane) + "," +
               std::to_string(cell.refit) + "," + std::to_string(cell.runs.size()) + "," +
               std::to_string(cell.count("won")) + "," + std::to_string(cell.count("lost")) + "," +
               std::to_string(cell.count("timeout")) + "," + std::to_string(cell.count("stopped")) + "," +
               fixed(cell.successRate(), 4);
        // Appended, not "," + string: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal
        // put before a temporary string.
        for (const SweepFigure& f : kSweepFigures) {
            out += ',';
            out += fixed(cell.mean(f.of), 2);
        }
        out += ',';
        out += std::to_string(cell.reaction);
        out += "\n";
    }
    return out;
}

std::string SweepReport::json(const SweepOptions& options, const std::vector<SweepCell>& cells) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    auto ints = [&w](const char* key, const std::vector<int>& values) {
        w.Key(key);
        w.StartArray();
        for (int v : values) w.Int(v);
        w.EndArray();
    };
    w.StartObject();
    ints("levels", options.levels);
    ints("planes", options.planes);
    ints("refits", options.refits);
    w.Key("runs");
    w.Int(options.runs);
    w.Key("seed");
    w.Int64(options.seed);
    ints("reactionsMs", options.reactionAxis());
    w.Key("pilot");
    w.String(options.pilot.describe().c_str());
    w.Key("endlessBosses");
    w.Int(Sweep::kEndlessBosses);
    w.Key("cells");
    w.StartArray();
    for (const SweepCell& cell : cells) {
        w.StartObject();
        w.Key("level");
        w.Int(cell.level);
        w.Key("plane");
        w.Int(cell.plane);
        w.Key("refit");
        w.Int(cell.refit);
        w.Key("reactionMs");
        w.Int(cell.reaction);
        w.Key("successRate");
        w.Double(hundredths(cell.successRate()));
        for (const SweepFigure& f : kSweepFigures) {
            w.Key(f.json);
            w.Double(hundredths(cell.mean(f.of)));
        }
        w.Key("meanBossKill");
        if (const std::optional<double> kill = meanBossKill(cell))
            w.Double(hundredths(*kill));
        else
            w.Null();
        w.Key("outcomes");
        w.StartArray();
        for (const SweepRun& r : cell.runs) w.String(r.outcome.c_str());
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    if (options.reactionAxis().size() > 1) {
        w.Key("difficulty");
        w.StartArray();
        for (int level : options.levels)
            for (int plane : options.planes)
                for (int refit : options.refits) {
                    const std::optional<DifficultyScore> score = difficulty(cells, level, plane, refit);
                    if (!score) continue;
                    w.StartObject();
                    w.Key("level");
                    w.Int(level);
                    w.Key("plane");
                    w.Int(plane);
                    w.Key("refit");
                    w.Int(refit);
                    w.Key("reactionAtHalfMs");
                    if (score->estimate)
                        w.Double(hundredths(*score->estimate));
                    else
                        w.Null();
                    // The 95 % interval's ends; an open end lies beyond the delays flown.
                    for (const auto& [key, bound] : {std::pair{"lowMs", score->low}, std::pair{"highMs", score->high}}) {
                        w.Key(key);
                        w.StartObject();
                        w.Key("delay");
                        w.Double(hundredths(bound.delay));
                        w.Key("open");
                        w.Bool(bound.open);
                        w.EndObject();
                    }
                    w.Key("text");
                    w.String(score->text().c_str());
                    w.EndObject();
                }
        w.EndArray();
    }
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

std::optional<DifficultyScore> SweepReport::difficulty(const std::vector<SweepCell>& cells, int level, int plane,
                                                       int refit) {
    std::vector<DifficultyScore::Point> points;
    for (const SweepCell& c : cells)
        if (c.level == level && c.plane == plane && c.refit == refit)
            points.push_back({c.reaction, c.succeeded(), static_cast<int>(c.runs.size())});
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.delay < b.delay; });
    return DifficultyScore::of(points);
}

std::string SweepReport::table(const SweepOptions& options, const std::vector<SweepCell>& cells) {
    const std::vector<int> reactions = options.reactionAxis();
    const bool delays = reactions.size() > 1;
    std::string out = std::string("won % by level (rows) and plane/refit") + (delays ? "/reaction ms" : "") +
                      " (columns); 8* = the endless mission, " + std::to_string(Sweep::kEndlessBosses) +
                      " bosses beaten\n  level";
    const size_t width = delays ? 10 : 6;
    for (int plane : options.planes)
        for (int refit : options.refits)
            for (int reaction : reactions) {
                std::string head = std::to_string(plane) + "/" + std::to_string(refit);
                if (delays) head += "/" + std::to_string(reaction);
                out += std::string(head.size() < width ? width - head.size() : 1, ' ') + head;
            }
    out += "\n";
    for (int level : options.levels) {
        const std::string label = levelLabel(level);
        out += std::string(7 - label.size(), ' ') + label;
        for (int plane : options.planes)
            for (int refit : options.refits)
                for (int reaction : reactions) {
                    const SweepCell* cell = find(cells, level, plane, refit, reaction);
                    const std::string figure = cell ? std::to_string(std::lround(cell->successRate() * 100)) : "-";
                    out += std::string(width - figure.size(), ' ') + figure;
                }
        out += "\n";
    }
    return out;
}

HeatMap::Table SweepReport::heatMap(const SweepOptions& options, const std::vector<SweepCell>& cells) {
    HeatMap::Table t;
    t.title = "Autopilot win rate (%) by level and plane x refit, " + std::to_string(options.runs) +
              " runs each from seed " + std::to_string(options.seed);
    t.rowHeading = "level";
    for (int level : options.levels) t.rowLabels.push_back(levelLabel(level));
    for (int plane : options.planes) t.groupLabels.push_back(std::to_string(plane) + " " + playerKindName(plane));
    const std::vector<int> reactions = options.reactionAxis();
    for (int refit : options.refits)
        for (int reaction : reactions) {
            std::string label = std::string("+").append(std::to_string(refit));  // see csv()
            if (reactions.size() > 1) label.append(" ").append(std::to_string(reaction));
            t.columnLabels.push_back(label);
        }
    for (int level : options.levels) {
        std::vector<std::optional<double>> row;
        for (int plane : options.planes)
            for (int refit : options.refits)
                for (int reaction : reactions) {
                    const SweepCell* cell = find(cells, level, plane, refit, reaction);
                    row.push_back(cell ? std::optional<double>(cell->successRate()) : std::nullopt);
                }
        t.values.push_back(row);
    }
    return t;
}



namespace {

// The planes the page shows: all flown but the one the game never grants, unless it was the
// only one.
std::vector<int> shownPlanes(const std::vector<int>& planes) {
    std::vector<int> shown;
    for (int plane : planes)
        if (plane != PK_NEXT) shown.push_back(plane);
    return shown.empty() ? planes : shown;
}

std::string cellTip(const SweepCell& c) {
    return "mission " + HtmlPage::levelLabel(c.level) + ", plane " + std::to_string(c.plane) + " " +
           playerKindName(c.plane) + ", refit +" + std::to_string(c.refit) + ", reaction " + std::to_string(c.reaction) +
           " ms: " + std::to_string(c.succeeded()) + " of " + std::to_string(c.runs.size()) + " won";
}

std::string winRateTable(const SweepOptions& options, const std::vector<SweepCell>& cells, const std::vector<int>& planes,
                         const std::vector<int>& reactions) {
    const size_t span = options.refits.size() * reactions.size();
    std::string out = "<table>\n<tr><th rowspan=\"2\">mission</th>";
    for (int plane : planes)
        out += "<th colspan=\"" + std::to_string(span) + "\">" + std::to_string(plane) + " " +
               HtmlPage::escape(playerKindName(plane)) + "</th>";
    out += "</tr>\n<tr>";
    for (size_t p = 0; p < planes.size(); ++p)
        for (int refit : options.refits)
            for (int reaction : reactions)
                out += "<th>+" + std::to_string(refit) + (reactions.size() > 1 ? "<br>" + std::to_string(reaction) + " ms" : "") +
                       "</th>";
    out += "</tr>\n";
    for (int level : HtmlPage::inOpeningOrder(options.levels)) {
        out += "<tr><th>" + HtmlPage::levelLabel(level) + "</th>";
        for (int plane : planes)
            for (int refit : options.refits)
                for (int reaction : reactions) {
                    const SweepCell* c = find(cells, level, plane, refit, reaction);
                    out += c ? HtmlPage::rateCell(c->succeeded(), static_cast<int>(c->runs.size()), cellTip(*c)) : "<td>-</td>";
                }
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

std::string difficultyTable(const SweepOptions& options, const std::vector<SweepCell>& cells, const std::vector<int>& planes) {
    const std::vector<int> reactions = options.reactionAxis();
    const double most = reactions.back();
    std::string out = "<table>\n<tr><th rowspan=\"2\">mission</th>";
    for (int plane : planes)
        out += "<th colspan=\"" + std::to_string(options.refits.size()) + "\">" + std::to_string(plane) + " " +
               HtmlPage::escape(playerKindName(plane)) + "</th>";
    out += "</tr>\n<tr>";
    for (size_t p = 0; p < planes.size(); ++p)
        for (int refit : options.refits) out += "<th>+" + std::to_string(refit) + "</th>";
    out += "</tr>\n";
    for (int level : HtmlPage::inOpeningOrder(options.levels)) {
        out += "<tr><th>" + HtmlPage::levelLabel(level) + "</th>";
        for (int plane : planes)
            for (int refit : options.refits) {
                const std::optional<DifficultyScore> score = SweepReport::difficulty(cells, level, plane, refit);
                if (!score) {
                    out += "<td>-</td>";
                    continue;
                }
                // Coloured like a win rate: the more delay a mission forgives, the easier it is.
                const double ease = score->belowFirst ? 0.0 : score->estimate ? *score->estimate / most : 1.0;
                out += HtmlPage::colouredCell(ease, HtmlPage::escape(score->text()),
                                              "mission " + HtmlPage::levelLabel(level) + ", plane " + std::to_string(plane) +
                                                  ", refit +" + std::to_string(refit));
            }
        out += "</tr>\n";
    }
    return out + "</table>\n";
}

// The delay the page leads with: the pilot's own when it was flown, else the first.
int ownDelay(const SweepOptions& options) {
    const std::vector<int> reactions = options.reactionAxis();
    const int own = options.pilot.reactionMs();
    return std::find(reactions.begin(), reactions.end(), own) != reactions.end() ? own : reactions.front();
}

std::string figuresTable(const SweepOptions& options, const std::vector<SweepCell>& cells, const std::vector<int>& planes,
                         std::optional<int> delay) {
    std::string out = "<table>\n<tr><th>mission</th><th>plane</th><th>refit</th><th>reaction</th><th>runs</th><th>won %</th>"
                      "<th>damage / min</th><th>hits taken</th><th>planes lost</th><th>bombs used</th>"
                      "<th>boss kill (s)</th><th class=\"left\">first plane lost to, most often (runs)</th></tr>\n";
    for (int level : HtmlPage::inOpeningOrder(options.levels))
        for (int plane : planes)
            for (const SweepCell& c : cells) {
                if (c.level != level || c.plane != plane || (delay && c.reaction != *delay)) continue;
                const std::optional<double> kill = meanBossKill(c);
                out += "<tr><th>" + HtmlPage::levelLabel(level) + "</th><td>" + std::to_string(plane) + "</td><td>+" +
                       std::to_string(c.refit) + "</td><td>" + std::to_string(c.reaction) + " ms</td><td>" +
                       std::to_string(c.runs.size()) + "</td><td>" + HtmlPage::fixed(c.successRate() * 100, 0) + "</td><td>" +
                       HtmlPage::fixed(meanOf(c, "meanDamagePerMinute"), 1) + "</td><td>" + HtmlPage::fixed(meanOf(c, "meanHitsTaken"), 1) +
                       "</td><td>" + HtmlPage::fixed(meanOf(c, "meanLivesUsed"), 2) + "</td><td>" +
                       HtmlPage::fixed(meanOf(c, "meanBombsUsed"), 2) + "</td><td>" + (kill ? HtmlPage::fixed(*kill, 1) : "-") +
                       "</td><td class=\"left\">" +
                       HtmlPage::escape(topKiller(c)) + "</td></tr>\n";
            }
    return out + "</table>\n";
}

} // namespace

std::string SweepReport::html(const SweepOptions& options, const std::vector<SweepCell>& cells) {
    const std::vector<int> planes = shownPlanes(options.planes);
    const std::vector<int> reactions = options.reactionAxis();
    std::string body = "<p>Pilot <b>" + HtmlPage::escape(options.pilot.describe()) + "</b>, " +
                       std::to_string(options.runs) + " runs of every cell from seed " + std::to_string(options.seed) +
                       " (run i flies with seed + i) on " + HtmlPage::configName(options.config) + ". Refit +R places R points in each of armour, attack and bonus attack.</p>\n";
    body += "<p class=\"note\">Rows are in the order the missions open (1, 2, 3, 4, 9, 5, 6, 7, 8). "
            "<b>8*</b> is the endless mission, counted as won once it has beaten " +
            std::to_string(Sweep::kEndlessBosses) + " bosses.";
    if (planes.size() < options.planes.size())
        body += " Plane 7 PK_NEXT is never granted by the game and is left out here; its runs are in the CSV and JSON.";
    body += "</p>\n";
    const std::string cellNote = "<p class=\"note\">Each cell: the win rate, the number of runs and the 95 % (Wilson) "
                                 "interval of the rate.</p>\n" + HtmlPage::scaleLegend("0 % won", "100 % won");
    if (reactions.size() == 1) {
        body += "<h2>Win rate (%)</h2>\n" + cellNote + winRateTable(options, cells, planes, reactions);
        body += "<h2>Per-run figures (means over the runs of each cell)</h2>\n" +
                figuresTable(options, cells, planes, std::nullopt);
        return HtmlPage::page("Tessaro sweep: " + std::to_string(options.missions()) + " missions", body);
    }
    const int own = ownDelay(options);
    body += "<h2>Difficulty score: reaction delay at 50 % won</h2>\n<p class=\"note\">The pilot flown with every "
            "delay of " + HtmlPage::escape(options.pilot.describe()) + " but its reaction; the delay at which the win "
            "rate falls to one half, with its 95 % interval. Lower is harder. &lt; the first delay: lost more often "
            "than won even then; &gt; the last: won more often than lost at every delay flown.</p>\n" +
            HtmlPage::scaleLegend("hard", "easy") + difficultyTable(options, cells, planes);
    body += "<h2>Win rate (%) at " + std::to_string(own) + " ms</h2>\n" + cellNote +
            winRateTable(options, cells, planes, {own});
    body += "<details><summary>Win rate (%) at every delay flown</summary>\n" +
            winRateTable(options, cells, planes, reactions) + "</details>\n";
    body += "<h2>Per-run figures at " + std::to_string(own) + " ms (means over the runs of each cell)</h2>\n" +
            figuresTable(options, cells, planes, own);
    body += "<details><summary>Per-run figures at every delay flown</summary>\n" +
            figuresTable(options, cells, planes, std::nullopt) + "</details>\n";
    return HtmlPage::page("Tessaro sweep: " + std::to_string(options.missions()) + " missions", body);
}

} // namespace platform::sim
