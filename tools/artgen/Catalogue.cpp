#include "tools/artgen/Catalogue.h"

#include <cctype>
#include <cstdio>
#include <deque>

#include "tools/artgen/Art.h"

namespace artgen {

namespace {

using S = Sheet;

// A bullet's frame: its box is the source size the frame list gives (the node's content size,
// so the hit box), and the picture overhangs the box by the same margin on every side.
FrameFamily shot(const char* pattern, int count, int boxW, int boxH, int pictureW, int pictureH, int variant,
                 bool rotated = false) {
    FrameFamily f{S::Bullet, pattern, count, boxW, boxH, drawBullet, variant};
    f.rotated = rotated;
    f.pictureWidth = pictureW;
    f.pictureHeight = pictureH;
    return f;
}

// Sizes follow the 480 x 800 design frame: fighters 64-76 px inside their 84 x 67 / 25 x 27.5
// nodes, helicopters fill their 38 x 96 node, bosses fill the content sizes their positions are
// fractions of, map tiles are exactly one window.
const std::vector<FrameFamily>& baseFamilies() {
    static const std::vector<FrameFamily> table = {
        // sheet       pattern                    count  w    h    draw              variant
        // ---- bullets: still looks "Bullet_%02d", animated looks "Bullet%02d_%02d"; each box is
        //      the hit box the game measures, the picture around it holds the glow and outline
        // pattern                 count  box w x h  picture  variant
        shot("Bullet_01.png", 1, 8, 18, 12, 22, 1),
        shot("Bullet_02.png", 1, 12, 24, 16, 28, 2),
        shot("Bullet_03.png", 1, 10, 10, 18, 18, 3),
        shot("Bullet_04.png", 1, 12, 12, 18, 18, 4),
        shot("Bullet_10.png", 1, 10, 18, 16, 24, 10),
        shot("Bullet_15.png", 1, 14, 14, 20, 20, 15),
        shot("Bullet05_%02d.png", 4, 22, 30, 26, 34, 5),
        shot("Bullet06_%02d.png", 4, 12, 34, 18, 38, 6),
        {S::Bullet, "Bullet06_EX.png", 1, 28, 28, drawRocketHit},
        shot("Bullet07_%02d.png", 3, 12, 40, 16, 44, 7),
        shot("Bullet08_%02d.png", 3, 10, 50, 16, 56, 8, true),
        shot("Bullet09_%02d.png", 4, 34, 34, 38, 38, 9),
        shot("Bullet11_01.png", 1, 16, 16, 20, 20, 11),
        shot("Bullet13_01.png", 1, 30, 30, 34, 34, 13),

        // ---- clouds: the small clouds cycle through the first four
        {S::Cloud, "Cloud_%02d.png", 4, 200, 140, drawCloud},

        // ---- effects
        // blasts: the frame counts time the deaths that wait for them, the sizes are free
        {S::Effect, "Explode01_%02d.png", 8, 112, 112, drawExplosion, 1},
        {S::Effect, "Explode02_%02d.png", 8, 112, 112, drawExplosion, 2},
        {S::Effect, "Explode03_%02d.png", 10, 192, 192, drawExplosion, 3},
        {S::Effect, "Flash01_%02d.png", 3, 24, 30, drawMuzzleFlash},
        {S::Effect, "Flash02_%02d.png", 4, 24, 24, drawHitFlash},
        {S::Effect, "Halo01_01.png", 1, 128, 128, drawHalo},
        {S::Effect, "Bomb01.png", 1, 24, 48, drawBomb},
        {S::Effect, "pumpkin_bomb.png", 1, 40, 40, drawPumpkinBomb},
        {S::Effect, "ShieldTaken_01.png", 1, 100, 100, drawShield},

        // ---- air enemies: five banking frames (the paths shift the frame by two either way)
        {S::NpcPlane, "NPC_Plane01_%04d.png", 5, 64, 56, drawEnemyPlane, 1},
        {S::NpcPlane, "NPC_Plane02_%04d.png", 5, 64, 56, drawEnemyPlane, 2},
        {S::NpcPlane, "NPC_Plane03_%04d.png", 5, 66, 58, drawEnemyPlane, 3},
        {S::NpcPlane, "NPC_Plane04_%04d.png", 5, 66, 58, drawEnemyPlane, 4},
        {S::NpcPlane, "NPC_Plane05_%04d.png", 5, 80, 64, drawEnemyPlane, 5},
        {S::NpcPlane, "NPC_Plane06_%04d.png", 5, 72, 60, drawEnemyPlane, 6},
        {S::NpcPlane, "NPC_Plane09_%04d.png", 6, 32, 32, drawMine},
        {S::NpcPlane, "NPC_Plane07.png", 1, 38, 96, drawHelicopter, 7, nullptr, nullptr, true},
        {S::NpcPlane, "NPC_Plane08.png", 1, 38, 96, drawHelicopter, 8, nullptr, nullptr, true},
        {S::NpcPlane, "Propeller.png", 1, 96, 96, drawRotor, 0},
        {S::NpcPlane, "Shadow_H.png", 1, 40, 96, drawHeliShadow},
        {S::NpcPlane10, "NPC_Plane10_%04d.png", 5, 64, 56, drawEnemyPlane, 10},

        // ---- power-ups: six frames each (the invincibility button shows frame 05)
        {S::Item, "Item_HP_%02d.png", 6, 44, 44, drawItem, 1},
        {S::Item, "Item_FireDefault_%02d.png", 6, 44, 44, drawItem, 2},
        {S::Item, "Item_FireBall_%02d.png", 6, 44, 44, drawItem, 3},
        {S::Item, "Item_IronCurtain_%02d.png", 6, 44, 44, drawItem, 4},
        {S::Item, "Item_ShieldTaken_%02d.png", 6, 44, 44, drawItem, 5},
        {S::Item, "Item_TrackRocket_%02d.png", 6, 44, 44, drawItem, 6},
        {S::Item, "Item_SuperGun_%02d.png", 6, 44, 44, drawItem, 7},
        {S::Item, "Item_Life_%02d.png", 6, 44, 44, drawItem, 8},
        {S::Item, "Item_WingMan_%02d.png", 6, 44, 44, drawItem, 9},
        {S::Item, "Item_SideBullet_%02d.png", 6, 44, 44, drawItem, 10},

        // ---- maps, airfield and bosses; a level sheet holds the bosses of the levels that use
        //      its map (levels 1-7 use maps 01-04 in turn)
        {S::Level01, "LevelMap01.png", 1, 480, 800, drawMapTile, 1},
        {S::Level01, "Airport.png", 1, 240, 400, drawAirport},
        {S::Level01, "Boss05_Base.png", 1, 400, 283, drawBossPart, B05Base},
        {S::Level01, "Boss05_Body01_%02d.png", 2, 170, 190, drawBossPart, B05Hull},
        {S::Level01, "Boss05_Body02_%02d.png", 2, 140, 140, drawBossPart, B05WingL},
        {S::Level01, "Boss05_Body03_%02d.png", 2, 140, 140, drawBossPart, B05WingR},
        {S::Level01, "Boss05_Body04_%02d.png", 2, 120, 54, drawBossPart, B05Nose},
        {S::Level01, "Boss05_Gun01_01.png", 1, 44, 90, drawBossPart, B05Turret},

        {S::Level02, "LevelMap02.png", 1, 480, 800, drawMapTile, 2},
        {S::Level02, "Boss02_Base.png", 1, 70, 253, drawBossPart, B02Base},
        {S::Level02, "Boss02_Propeller.png", 1, 110, 110, drawBossPart, B02Rotor},
        {S::Level02, "Boss02_WL02_%02d.png", 2, 96, 64, drawBossPart, B02WingL},
        {S::Level02, "Boss02_WR02_%02d.png", 2, 96, 64, drawBossPart, B02WingR},
        {S::Level02, "Boss02_WL01_01.png", 1, 72, 72, drawBossPart, B02PodL},
        {S::Level02, "Boss02_WR01_01.png", 1, 72, 72, drawBossPart, B02PodR},
        {S::Level02, "Boss06_Base.png", 1, 400, 275, drawBossPart, B06Base},
        {S::Level02, "Boss06_Body01_%02d.png", 2, 150, 200, drawBossPart, B06Hull},
        {S::Level02, "Boss06_Body02_%02d.png", 2, 130, 150, drawBossPart, B06WingL},
        {S::Level02, "Boss06_Body03_%02d.png", 2, 130, 150, drawBossPart, B06WingR},
        {S::Level02, "Boss06_Body04_%02d.png", 2, 60, 60, drawBossPart, B06Pod},
        {S::Level02, "Boss06_Gun01_%02d.png", 2, 30, 70, drawBossPart, B06Turret},

        {S::Level03, "LevelMap03.png", 1, 480, 800, drawMapTile, 3},
        {S::Level03, "Boss03_Base.png", 1, 525, 429, drawBossPart, B03Base},
        {S::Level03, "Boss03_Body01_%02d.png", 2, 180, 300, drawBossPart, B03Hull},
        {S::Level03, "Boss03_Body02_%02d.png", 2, 220, 200, drawBossPart, B03WingL},
        {S::Level03, "Boss03_Body03_%02d.png", 2, 220, 200, drawBossPart, B03WingR},
        {S::Level03, "Boss03_Body04_%02d.png", 2, 150, 120, drawBossPart, B03Nose},
        {S::Level03, "Boss07_Base.png", 1, 440, 352, drawBossPart, B07Base},
        {S::Level03, "Boss07_Gun01_%02d.png", 2, 27, 50, drawBossPart, B07Drone},
        {S::Level03, "Boss07_Gun02_01.png", 1, 64, 48, drawBossPart, B07Core},

        {S::Level04, "LevelMap04.png", 1, 480, 800, drawMapTile, 4},
        {S::Level04, "Boss04_Base.png", 1, 404, 290, drawBossPart, B04Base},
        {S::Level04, "Boss04_Body01_%02d.png", 2, 300, 160, drawBossPart, B04Hull},
        {S::Level04, "Boss04_Body02_%02d.png", 2, 220, 110, drawBossPart, B04Bow},
        {S::Level04, "Boss04_Body03_%02d.png", 2, 56, 56, drawBossPart, B04Gun},

        {S::Level09, "LevelMap09.png", 1, 480, 800, drawMapTile, 9},
        {S::Level09, "Boss09_Base.png", 1, 150, 253, drawBossPart, B09Base},

        // ---- player planes: seven banking frames; set 07 flies as the ghost pictures
        {S::Player, "PC_Plane01_%04d.png", 7, 68, 76, drawPlayerPlane, 1},
        {S::Player, "PC_Plane02_%04d.png", 7, 68, 76, drawPlayerPlane, 2},
        {S::Player, "PC_Plane03_%04d.png", 7, 68, 76, drawPlayerPlane, 3},
        {S::Player, "PC_Plane04_%04d.png", 7, 68, 76, drawPlayerPlane, 4},
        {S::Player, "PC_Plane05_%04d.png", 7, 72, 76, drawPlayerPlane, 5},
        {S::Player, "PC_Plane06_%04d.png", 7, 72, 76, drawPlayerPlane, 6},
        {S::Player, "PC_Plane07_%04d.png", 7, 68, 76, drawPlayerPlane, 7},
        {S::Player, "PC_Plane08_%04d.png", 7, 68, 76, drawPlayerPlane, 8},
        {S::Player, "Shadow.png", 1, 68, 76, drawPlaneShadow},
        {S::Ghost, "Ghost_Plane07_%04d.png", 7, 68, 76, drawGhostPlane, 7},

        // ---- battle HUD
        {S::Ui, "GameBG.png", 1, 480, 128, drawHudBar},
        {S::Ui, "HP.png", 1, 190, 14, drawHpFill},
        {S::Ui, "icon_rocket.png", 1, 24, 24, drawIconRocket},
        {S::Ui, "icon_plane.png", 1, 26, 26, drawIconPlane},
        {S::Ui, "Pause_off.png", 1, 48, 48, drawPauseButton, 0},
        {S::Ui, "Pause_on.png", 1, 48, 48, drawPauseButton, 1},
        {S::Ui, "pause_bg.png", 1, 480, 800, drawPausePanel, 0, "暂停", "PAUSED"},
        {S::Ui, "super_bomb.png", 1, 64, 64, drawBombButton},
        {S::Ui, "bossHP_bottom.png", 1, 280, 16, drawBossBarFrame},
        {S::Ui, "Volume_bar.png", 1, 280, 16, drawBossBarFill},
        {S::Ui, "bossHP_title.png", 1, 50, 16, drawBossBarTitle},
        {S::Ui, "warning.png", 1, 360, 112, drawWarning, 0, "警告", "WARNING"},
        {S::Ui, "warnFrame.png", 1, 480, 800, drawWarnFrame},

        // ---- results
        {S::Ui, "CN_ScoreTitle.png", 1, 300, 76, drawTitleBanner, 0, "任务完成", "MISSION COMPLETE"},
        {S::Ui, "CN_FailScoreTitle.png", 1, 280, 56, drawTitleBanner, 1, "任务失败", "MISSION FAILED"},
        {S::Ui, "CN_deFengTitle.png", 1, 80, 32, drawCaption, CaptionGold, "得分", "SCORE"},
        {S::Ui, "dialog_bg.png", 1, 420, 360, drawDialog, 0},
        {S::Ui, "ScoreStar.png", 1, 36, 36, drawStar},
        {S::Ui, "refit_button_off.png", 1, 100, 48, drawButtonPlate, PlateBlue * 10 + 0},
        {S::Ui, "refit_button_on.png", 1, 100, 48, drawButtonPlate, PlateBlue * 10 + 1},
        {S::Ui, "addisable.png", 1, 100, 48, drawButtonPlate, PlateGrey * 10 + 2},
        {S::Ui, "tocontinue.png", 1, 88, 28, drawCaption, CaptionButton, "继续", "Continue"},
        {S::Ui, "close_off.png", 1, 44, 44, drawCloseButton, 0},
        {S::Ui, "close_on.png", 1, 44, 44, drawCloseButton, 1},
        {S::Ui, "green_button.png", 1, 150, 44, drawButtonPlate, PlateGreen * 10 + 0},
        {S::Ui, "qianhuazhanji.png", 1, 130, 28, drawCaption, CaptionButton, "强化战机", "Upgrade"},
        {S::Ui, "goumaizhanji.png", 1, 130, 28, drawCaption, CaptionButton, "获取战机", "Get Fighter"},
        // praise words 01-04 and the power-up labels 05-14, one caption per frame
        {S::Ui, "CN_Assess%02d.png", 14, 150, 40, drawCaption, CaptionPraise,
         "漂亮|很好|击落|摧毁|火力提升|生命恢复|生命+1|火球|无敌|护盾|追踪导弹|超级机枪|僚机|侧翼炮",
         "Nice|Great|Shot Down|Destroyed|Power Up|Repair|1 UP|Fireball|Invincible|Shield|"
         "Missiles|Super Gun|Wingmen|Side Guns"},

        // ---- main menu, settings
        {S::Ui, "ui_bar.png", 1, 480, 60, drawTopBar},
        {S::Ui, "qd_bomb_blue.png", 1, 64, 64, drawBombIcon},
        {S::Ui, "font_feiji.png", 1, 88, 28, drawCaption, CaptionButton, "战机", "Fighters"},
        {S::Ui, "gaizhuang_big.png", 1, 88, 28, drawCaption, CaptionButton, "改装", "Refit"},
        {S::Ui, "setting_button.png", 1, 48, 48, drawGearButton, 0},
        {S::Ui, "setting_button_on.png", 1, 48, 48, drawGearButton, 1},
        {S::Ui, "Select.png", 1, 37, 37, drawTick},
        {S::Ui, "selectBottom.png", 1, 41, 41, drawTickFrame},

        // ---- plane selection and refit
        {S::Ui, "attribute_bg.png", 1, 440, 460, drawPanel},
        {S::Ui, "mission_button_off.png", 1, 200, 56, drawButtonPlate, PlateOrange * 10 + 0},
        {S::Ui, "mission_button_on.png", 1, 200, 56, drawButtonPlate, PlateOrange * 10 + 1},
        {S::Ui, "xuanZeGuan_off.png", 1, 180, 30, drawCaption, CaptionButton, "选择关卡", "Select Mission"},
        {S::Ui, "xuanZeGuan_on.png", 1, 180, 30, drawCaption, CaptionGold, "选择关卡", "Select Mission"},
        {S::Ui, "Property_BG.png", 1, 260, 20, drawBarTrack},
        {S::Ui, "Property_Top.png", 1, 260, 20, drawBarFill, 0},
        {S::Ui, "Property_Top_yellow.png", 1, 260, 20, drawBarFill, 1},
        {S::Ui, "property_left.png", 1, 10, 20, drawBarCap},
        {S::Ui, "fangyu.png", 1, 28, 28, drawAttributeIcon, 0},
        {S::Ui, "zidanhuoli.png", 1, 28, 28, drawAttributeIcon, 1},
        {S::Ui, "teshuwuqi.png", 1, 28, 28, drawAttributeIcon, 2},
        {S::Ui, "RightArrow.png", 1, 44, 60, drawArrow, 0},
        {S::Ui, "RightArrow_selected.png", 1, 44, 60, drawArrow, 1},
        {S::Ui, "RightArrow_disabled.png", 1, 44, 60, drawArrow, 2},
        {S::Ui, "reset.png", 1, 100, 30, drawCaption, CaptionButton, "确定", "OK"},
        {S::Ui, "refine_add_off.png", 1, 34, 34, drawPlusButton, 0},
        {S::Ui, "refine_add_on.png", 1, 34, 34, drawPlusButton, 1},

        // ---- mission selection
        {S::Ui, "Lock.png", 1, 28, 34, drawLock},
        {S::Ui, "missionBar.png", 1, 400, 85, drawMissionBar, 0},
        {S::Ui, "missionBarSelected.png", 1, 400, 85, drawMissionBar, 1},
        {S::Ui, "Halloween_selected.png", 1, 400, 85, drawMissionBar, 2},
        {S::Ui, "startGame.png", 1, 180, 30, drawCaption, CaptionButton, "开始游戏", "Start"},
        {S::Ui, "back_off.png", 1, 64, 48, drawBackButton, 0},
        {S::Ui, "back_on.png", 1, 64, 48, drawBackButton, 1},

        // ---- daily sign-in
        {S::Ui, "dialog_qd_bg.png", 1, 420, 280, drawDialog, 1},
        {S::Ui, "qd_star.png", 1, 64, 64, drawStar},
        {S::Ui, "qd_sprite_bg_off.png", 1, 84, 92, drawCard, 0},
        {S::Ui, "qd_sprite_bg_on.png", 1, 84, 92, drawCard, 1},
    };
    return table;
}

// Ground units: per kind the body, turret and wreck sizes; pictures 01 body, 02 second
// body, 03 turret, 04 wreck, 05 second wreck, and for the capped guns 10-16 the cap opening.
struct GroundKind {
    int bodyW, bodyH, turretW, turretH;
    bool capped;
};
constexpr GroundKind kGroundKinds[8] = {
    {60, 92, 30, 62, false}, // tank
    {56, 96, 30, 56, false}, // missile carrier
    {88, 88, 28, 58, true},  // capped gun
    {88, 88, 30, 52, true},  // capped gun
    {90, 90, 36, 66, false}, // battery
    {90, 90, 40, 66, false}, // battery
    {92, 80, 40, 40, false}, // bunker
    {92, 80, 44, 44, false}, // bunker
};
constexpr int kCapFirst = 10, kCapFrames = 7;

// Built once, by frameFamilies(); the names live in a deque so the families can point at them.
std::vector<FrameFamily> groundFamilies() {
    static std::deque<std::string> names;
    std::vector<FrameFamily> out;
    auto add = [&](std::string name, int count, int w, int h, DrawFn draw, int variant, int first) {
        names.push_back(std::move(name));
        FrameFamily f{S::Army, names.back().c_str(), count, w, h, draw, variant};
        f.first = first;
        out.push_back(f);
    };
    for (int kind = 0; kind < 8; ++kind) {
        const GroundKind& g = kGroundKinds[kind];
        char stem[32];
        std::snprintf(stem, sizeof stem, "NPC_Tank%02d_", kind + 1);
        const std::string s = stem;
        add(s + "01.png", 1, g.bodyW, g.bodyH, drawGroundBody, kind, 1);
        add(s + "02.png", 1, g.bodyW, g.bodyH, drawGroundBody, kind + 100, 1);
        add(s + "03.png", 1, g.turretW, g.turretH, drawGroundTurret, kind, 1);
        add(s + "04.png", 1, g.bodyW, g.bodyH, drawGroundWreck, kind, 1);
        add(s + "05.png", 1, g.bodyW, g.bodyH, drawGroundWreck, kind + 100, 1);
        if (g.capped) add(s + "%02d.png", kCapFrames, g.bodyW, g.bodyH, drawGroundCap, kind, kCapFirst);
    }
    return out;
}

} // namespace

std::string expandPattern(const std::string& pattern, int number) {
    std::string out;
    bool done = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (done || pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        size_t j = i + 1;
        bool zero = j < pattern.size() && pattern[j] == '0';
        int width = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
            width = width * 10 + (pattern[j++] - '0');
        if (j < pattern.size() && pattern[j] == 'd') {
            std::string digits = std::to_string(number);
            while (static_cast<int>(digits.size()) < width) digits.insert(0, 1, zero ? '0' : ' ');
            out += digits;
            done = true;
            i = j;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string FrameFamily::frameName(int number) const { return expandPattern(pattern, number); }

uint64_t nameSeed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

const std::vector<SheetInfo>& sheets() {
    static const std::vector<SheetInfo> table = {
        {S::Bullet, "bullet/Bullet", 256},     {S::Cloud, "cloud/Cloud", 512},
        {S::Effect, "effect/Effect", 1024},    {S::NpcPlane, "enemy/NPC_Plane", 512},
        {S::Item, "item/Item", 512},           {S::Level01, "level/Level01", 1024},
        {S::Level02, "level/Level02", 1024},   {S::Level03, "level/Level03", 1024},
        {S::Level04, "level/Level04", 1024},   {S::Player, "player/Player", 512},
        {S::Army, "army/Army", 512},           {S::Ui, "UI/UI", 1024},
        {S::Ghost, "player/ghost", 256},       {S::Level09, "level/Level09", 640},
        {S::NpcPlane10, "enemy/NPC_Plane10", 256},
    };
    return table;
}

std::vector<SheetOutput> sheetOutputs() {
    std::vector<SheetOutput> out;
    for (const SheetInfo& s : sheets()) {
        std::string stem = s.stem;
        out.push_back({s.sheet, stem + ".png", stem + ".plist", Lang::Chinese, s.atlasWidth});
        if (s.sheet == S::Ui)
            out.push_back({s.sheet, stem + "_eng.png", stem + "_eng.plist", Lang::English, s.atlasWidth});
    }
    return out;
}

const std::vector<FrameFamily>& frameFamilies() {
    static const std::vector<FrameFamily> all = [] {
        std::vector<FrameFamily> v = baseFamilies();
        for (const FrameFamily& f : groundFamilies()) v.push_back(f);
        return v;
    }();
    return all;
}

const std::vector<StandalonePicture>& standalonePictures() {
    static const std::vector<StandalonePicture> table = {
        {"MainBG.jpg", 480, 800, drawMainBackground, PictureFormat::Jpeg},
        {"logo.png", 400, 160, drawLogo, PictureFormat::Png},
        {"font/Number_20.png", 11 * 11, 14, drawDigits, PictureFormat::Png, 0},
        {"font/Number_32.png", 11 * 15, 19, drawDigits, PictureFormat::Png, 1},
    };
    return table;
}

const std::vector<SoundCue>& soundCues() {
    static const std::vector<SoundCue> table = {
        {"sounds/MainUI.ogg", synthMainUi, true},
        {"sounds/Level01.ogg", synthLevel, true},
        {"sounds/Boss01.ogg", synthBoss, true},
        {"sounds/Warning.ogg", synthWarning, true},
        {"sounds/Click_01.ogg", synthClick, false},
        {"sounds/Item01.ogg", synthItem, false},
        {"sounds/Fire01.ogg", synthFire, false},
        {"sounds/Explode01.ogg", synthExplodeSmall, false},
        {"sounds/Explode02.ogg", synthExplodeMedium, false},
        {"sounds/N_Explode03.ogg", synthExplodeLarge, false},
    };
    return table;
}

std::vector<CatalogueFrame> catalogueFrames() {
    std::vector<CatalogueFrame> out;
    for (const FrameFamily& f : frameFamilies())
        for (int n = f.first; n < f.first + f.count; ++n) out.push_back({f.frameName(n), &f, n});
    return out;
}

std::vector<std::string> catalogueFiles() {
    std::vector<std::string> out;
    for (const SheetOutput& s : sheetOutputs()) {
        out.push_back(s.picture);
        out.push_back(s.plist);
    }
    for (const StandalonePicture& p : standalonePictures()) out.push_back(p.path);
    for (const SoundCue& s : soundCues()) out.push_back(s.path);
    return out;
}

} // namespace artgen
