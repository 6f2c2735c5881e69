#include "platform/sim/HtmlPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "platform/sim/DifficultyScore.h"
#include "platform/sim/RateScale.h"

namespace platform::sim {

namespace {

constexpr int kOpeningOrder[] = {1, 2, 3, 4, 9, 5, 6, 7, 8};
constexpr int kEndlessLevel = 8;

constexpr const char* kStyle = R"(
body { font-family: sans-serif; margin: 24px; color: #222; max-width: 1400px; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; }
table { border-collapse: collapse; margin: 8px 0; }
th, td { border: 1px solid #bbb; padding: 4px 7px; text-align: center; font-size: 13px; }
th { background: #eee; }
td.rate { min-width: 58px; font-weight: bold; font-size: 15px; }
td.rate small { display: block; font-weight: normal; font-size: 10px; }
td.left, th.left { text-align: left; }
td.nowrap { white-space: nowrap; }
.bar { background: #5e3c99; height: 12px; display: inline-block; vertical-align: middle; }
.note { color: #555; font-size: 13px; }
.scale span { display: inline-block; width: 26px; height: 14px; vertical-align: middle; }
)";

} // namespace

std::string HtmlPage::configName(const std::string& config) {
    return config.empty() ? "the game's ConfigData" : "ConfigData '" + escape(config) + "'";
}

std::string HtmlPage::escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string HtmlPage::page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escape(title) +
           "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" + escape(title) + "</h1>\n" + body +
           "</body>\n</html>\n";
}

std::string HtmlPage::fixed(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string HtmlPage::colouredCell(double rate, const std::string& text, const std::string& tip) {
    const RateScale::Colour c = RateScale::of(rate);
    return "<td class=\"rate\" style=\"background:" + RateScale::css(c) +
           ";color:" + (RateScale::wantsDarkInk(c) ? "#111" : "#fff") + "\" title=\"" + escape(tip) + "\">" + text +
           "</td>";
}

std::string HtmlPage::rateCell(int wins, int runs, const std::string& tip) {
    if (runs <= 0) return "<td>-</td>";
    const double rate = static_cast<double>(wins) / runs;
    const DifficultyScore::Interval ci = DifficultyScore::wilson(wins, runs);
    const std::string text = std::to_string(std::lround(rate * 100)) + "<small>n=" + std::to_string(runs) + " &middot; " +
                             std::to_string(std::lround(ci.low * 100)) + "&ndash;" +
                             std::to_string(std::lround(ci.high * 100)) + "</small>";
    return colouredCell(rate, text, tip);
}

std::string HtmlPage::scaleLegend(const std::string& low, const std::string& high) {
    std::string out = "<p class=\"scale\">" + escape(low) + " ";
    for (int i = 0; i <= 10; ++i) out += "<span style=\"background:" + RateScale::css(RateScale::of(i / 10.0)) + "\"></span>";
    return out + " " + escape(high) + "</p>\n";
}

std::vector<int> HtmlPage::inOpeningOrder(std::vector<int> levels) {
    auto rank = [](int level) {
        const auto* at = std::find(std::begin(kOpeningOrder), std::end(kOpeningOrder), level);
        return at - std::begin(kOpeningOrder);
    };
    std::stable_sort(levels.begin(), levels.end(), [&rank](int a, int b) { return rank(a) < rank(b); });
    return levels;
}

std::string HtmlPage::levelLabel(int level) { return level == kEndlessLevel ? "8*" : std::to_string(level); }

} // namespace platform::sim
