#pragma once
#include <vector>

#include "tools/artgen/Catalogue.h"

// The draw functions the catalogue names. Each paints one picture of a DrawContext; the
// variant and frame meanings are given beside each group.
namespace artgen {

// Planes (PlaneArt.cpp). Player pictures face up, enemy pictures face down; frame i of n is
// banked (i - n/2) steps, the middle frame flies level, the last is banked furthest right.
void drawPlayerPlane(const DrawContext& c); // variant: plane picture set 1..8
void drawGhostPlane(const DrawContext& c);
void drawPlaneShadow(const DrawContext& c); // the roster's unknown last plane
void drawEnemyPlane(const DrawContext& c);  // variant: enemy picture set 1..6, 10
void drawMine(const DrawContext& c);        // frames: the warning light pulses
void drawHelicopter(const DrawContext& c);  // variant: 7 gun, 8 rocket helicopter
void drawRotor(const DrawContext& c);       // variant: 0 helicopter, 1 level-2 boss
void drawHeliShadow(const DrawContext& c);

// Projectiles (BulletArt.cpp). variant: the look's picture number 1..15, pointing up.
void drawBullet(const DrawContext& c);
void drawRocketHit(const DrawContext& c);

// Effects (EffectArt.cpp).
void drawExplosion(const DrawContext& c); // variant 1 air, 2 ground, 3 large
void drawMuzzleFlash(const DrawContext& c);
void drawHitFlash(const DrawContext& c);
void drawHalo(const DrawContext& c);
void drawBomb(const DrawContext& c);
void drawPumpkinBomb(const DrawContext& c);
void drawShield(const DrawContext& c);

// Power-ups (ItemArt.cpp). variant: the item kind 1..10; frames turn a glint around it.
void drawItem(const DrawContext& c);

// Scenery (SceneryArt.cpp).
void drawMapTile(const DrawContext& c); // variant: map 1..4, 9; joins top to bottom
void drawAirport(const DrawContext& c);
void drawCloud(const DrawContext& c);   // frame: cloud shape

// Title (TitleArt.cpp): the loading screen's sky, which the menus show darkened, and the logo.
void drawMainBackground(const DrawContext& c);
void drawLogo(const DrawContext& c);

// Bosses (BossArt.cpp). variant: a BossPart; frame 0 intact, frame 1 damaged.
enum BossPart {
    B02Base, B02Rotor, B02WingL, B02WingR, B02PodL, B02PodR,
    B03Base, B03Hull, B03WingL, B03WingR, B03Nose,
    B04Base, B04Hull, B04Bow, B04Gun,
    B05Base, B05Hull, B05WingL, B05WingR, B05Nose, B05Turret,
    B06Base, B06Hull, B06WingL, B06WingR, B06Pod, B06Turret,
    B07Base, B07Drone, B07Core,
    B09Base,
};
void drawBossPart(const DrawContext& c);

// Ground units (GroundArt.cpp). variant: kind 0..7, plus 100 for the second body or wreck.
void drawGroundBody(const DrawContext& c);
void drawGroundTurret(const DrawContext& c);
void drawGroundWreck(const DrawContext& c);
void drawGroundCap(const DrawContext& c); // frames: the cap opening, last one open

// Interface (UiArt.cpp). variant 0 normal / 1 pressed / 2 disabled where a state applies.
void drawHudBar(const DrawContext& c);
void drawHpFill(const DrawContext& c);
void drawIconRocket(const DrawContext& c);
void drawIconPlane(const DrawContext& c);
void drawPauseButton(const DrawContext& c);
void drawPausePanel(const DrawContext& c);
void drawBombButton(const DrawContext& c);
void drawBossBarFrame(const DrawContext& c);
void drawBossBarFill(const DrawContext& c);
void drawBossBarTitle(const DrawContext& c);
void drawWarning(const DrawContext& c);
void drawWarnFrame(const DrawContext& c);
void drawTitleBanner(const DrawContext& c); // variant 0 won, 1 lost
void drawCaption(const DrawContext& c);     // variant: a CaptionStyle
void drawDialog(const DrawContext& c);      // variant 0 plain, 1 sign-in
void drawStar(const DrawContext& c);
void drawButtonPlate(const DrawContext& c); // variant: colour * 10 + state (PlateColour)
void drawCloseButton(const DrawContext& c);
void drawTopBar(const DrawContext& c);
void drawBombIcon(const DrawContext& c);
void drawGearButton(const DrawContext& c);
void drawTick(const DrawContext& c);
void drawTickFrame(const DrawContext& c);
void drawPanel(const DrawContext& c);
void drawBarTrack(const DrawContext& c);
void drawBarFill(const DrawContext& c);     // variant 0 value (blue), 1 cap (yellow)
void drawBarCap(const DrawContext& c);
void drawAttributeIcon(const DrawContext& c); // variant 0 armour, 1 firepower, 2 special
void drawArrow(const DrawContext& c);
void drawPlusButton(const DrawContext& c);
void drawLock(const DrawContext& c);
void drawMissionBar(const DrawContext& c);  // variant 0 normal, 1 selected, 2 level 9
void drawBackButton(const DrawContext& c);
void drawCard(const DrawContext& c);        // variant 0 off, 1 on

enum CaptionStyle { CaptionButton, CaptionGold, CaptionPraise, CaptionLabel };
enum PlateColour { PlateBlue = 0, PlateGreen = 1, PlateOrange = 2, PlateGrey = 3 };

// Digit atlas (FontArt.cpp): "/0123456789" in one row of w/11 x h cells.
void drawDigits(const DrawContext& c);

// Sounds (SoundArt.cpp): mono samples in [-1, 1].
std::vector<float> synthMainUi(int rate);
std::vector<float> synthLevel(int rate);
std::vector<float> synthBoss(int rate);
std::vector<float> synthWarning(int rate);
std::vector<float> synthClick(int rate);
std::vector<float> synthItem(int rate);
std::vector<float> synthFire(int rate);
std::vector<float> synthExplodeSmall(int rate);
std::vector<float> synthExplodeMedium(int rate);
std::vector<float> synthExplodeLarge(int rate);

} // namespace artgen
