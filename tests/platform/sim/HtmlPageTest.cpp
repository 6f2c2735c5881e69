#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/GameKinds.h"
#include "platform/sim/CampaignReport.h"
#include "platform/sim/HtmlPage.h"
#include "platform/sim/SweepReport.h"

using platform::sim::CampaignMission;
using platform::sim::CampaignOptions;
using platform::sim::CampaignReport;
using platform::sim::CampaignResult;
using platform::sim::HtmlPage;
using platform::sim::SweepCell;
using platform::sim::SweepOptions;
using platform::sim::SweepReport;
using platform::sim::SweepRun;

namespace {

SweepRun run(const char* outcome) {
    SweepRun r;
    r.outcome = outcome;
    return r;
}

// Where `what` first shows in `page`, for order checks.
size_t at(const std::string& page, const std::string& what) {
    const size_t i = page.find(what);
    EXPECT_NE(i, std::string::npos) << what;
    return i;
}

// A page stands alone: nothing is fetched and nothing runs.
void expectSelfContained(const std::string& page) {
    for (const char* outside : {"<script", "src=", "href=", "http:", "https:", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
}

} // namespace

TEST(HtmlPageTest, TextIsEscapedAndMissionsComeInTheOrderTheyOpen) {
    EXPECT_EQ(HtmlPage::escape("<b a=\"x\">&'</b>"), "&lt;b a=&quot;x&quot;&gt;&amp;&#39;&lt;/b&gt;");
    EXPECT_EQ(HtmlPage::escape("plain 9"), "plain 9");
    EXPECT_EQ(HtmlPage::inOpeningOrder({1, 2, 3, 4, 5, 6, 7, 8, 9}), (std::vector<int>{1, 2, 3, 4, 9, 5, 6, 7, 8}));
    EXPECT_EQ(HtmlPage::inOpeningOrder({8, 5, 9}), (std::vector<int>{9, 5, 8}));
    EXPECT_EQ(HtmlPage::levelLabel(8), "8*");
    const std::string page = HtmlPage::page("a <title>", "<p>x</p>");
    expectSelfContained(page);
    EXPECT_NE(page.find("a &lt;title&gt;"), std::string::npos);
}

TEST(HtmlPageTest, TheSweepPageShowsRunsIntervalsAndScoresInOpeningOrderWithoutTheUngrantedPlane) {
    SweepOptions o;
    o.levels = {5, 9, 8};
    o.planes = {0, PK_NEXT};
    o.refits = {0};
    o.reactions = {0, 200};
    o.runs = 4;
    std::vector<SweepCell> cells;
    for (int level : o.levels)
        for (int plane : o.planes)
            for (int reaction : o.reactions) {
                SweepCell c{level, plane, 0, {}, reaction};
                for (int i = 0; i < o.runs; ++i) c.runs.push_back(run(reaction == 0 || i == 0 ? "won" : "lost"));
                cells.push_back(c);
            }
    const std::string page = SweepReport::html(o, cells);
    expectSelfContained(page);
    EXPECT_LT(at(page, "<tr><th>9</th>"), at(page, "<tr><th>5</th>"));
    EXPECT_LT(at(page, "<tr><th>5</th>"), at(page, "<tr><th>8*</th>"));
    EXPECT_EQ(page.find("PK_NEXT</th>"), std::string::npos) << "the plane nobody gets is left out";
    EXPECT_NE(page.find("never granted"), std::string::npos);
    EXPECT_NE(page.find("n=4 &middot; 51&ndash;100"), std::string::npos) << "4 of 4: the Wilson interval";
    EXPECT_NE(page.find("Difficulty score"), std::string::npos);
    EXPECT_NE(page.find("133 ms"), std::string::npos) << "100 % at 0 ms, 25 % at 200 ms";
    EXPECT_NE(page.find("endless mission"), std::string::npos);

    EXPECT_NE(page.find("on the game's ConfigData."), std::string::npos);

    o.reactions = {};
    EXPECT_EQ(SweepReport::html(o, cells).find("Difficulty score"), std::string::npos) << "one delay: no score";
    o.config = "tuned <b>&\"'.json";
    const std::string tuned = SweepReport::html(o, cells);
    EXPECT_NE(tuned.find("ConfigData 'tuned &lt;b&gt;&amp;&quot;&#39;.json'"), std::string::npos) << "a file name is text";
    EXPECT_EQ(tuned.find("<b>&"), std::string::npos);
}

TEST(HtmlPageTest, TheCampaignPageShowsTheFunnelAndTheEconomy) {
    CampaignOptions o;
    o.pilot.name = "novice";
    std::vector<CampaignResult> results(2);
    for (size_t i = 0; i < results.size(); ++i) {
        CampaignMission first;
        first.level = 1;
        first.attempts = 1;
        first.won = true;
        first.livesLeft = 9;
        CampaignMission second;
        second.level = 2;
        second.attempts = 3;
        second.pointsUnspent = 4;
        second.bombOffers = 2;
        second.reviveOffers = 1;
        results[i].missions = {first, second};
        if (i == 1) results[i].missions.pop_back();
    }
    const std::string page = CampaignReport::html(o, results);
    expectSelfContained(page);
    EXPECT_NE(page.find("2 of 2</td>"), std::string::npos) << "both reached mission 1";
    EXPECT_NE(page.find("1 of 2</td>"), std::string::npos) << "one reached mission 2";
    EXPECT_NE(page.find("no room for first at mission 2"), std::string::npos);
    EXPECT_NE(page.find("Lives at the cap of 9 first at mission 1"), std::string::npos);
    EXPECT_NE(page.find("A video offer opened in battle first at mission 2"), std::string::npos);
    EXPECT_NE(page.find("2 bomb and 1 revive video offers opened"), std::string::npos);
    EXPECT_NE(page.find("on the game's ConfigData"), std::string::npos);
    EXPECT_NE(page.find("a visit every 1.00 days (one mission a visit)"), std::string::npos);
    o.config = "a/<i>.json";
    EXPECT_NE(CampaignReport::html(o, results).find("ConfigData 'a/&lt;i&gt;.json'"), std::string::npos);
}
