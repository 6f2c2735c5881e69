#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace engine {
class LabelAtlas;
class LabelProtocol;
class LabelTTF;
} // namespace engine

// Where the battle layer's HUD, menus and results put their nodes, and the few kinds of node
// they are made of. Menu positions are relative to the menu at the window centre (240, 400); the
// others are in the parent named beside them.
class BattleHud {
public:
    // ---- HUD bar
    static constexpr engine::Vec2 kHPBar{108, 104};         // bar background
    static constexpr engine::Vec2 kScoreLabel{390, 103};    // bar background
    static constexpr engine::Vec2 kRocketIcon{315, 67};     // bar background
    static constexpr engine::Vec2 kMissileLabel{390, 65};   // bar background
    static constexpr engine::Vec2 kLivesIcon{355, 36};      // bar background
    static constexpr engine::Vec2 kLifeLabel{420, 36};      // bar background
    static constexpr float kHoldItemX = 0.816f;             // of the bar width
    static constexpr float kHoldItemScale = 0.45f;
    // ---- pause menu and battle buttons
    static constexpr engine::Vec2 kPauseButton{-178, 375};  // menu
    static constexpr float kPauseItemOffset = 0.04f;        // of the window height, above and below the centre
    static constexpr engine::Vec2 kBombButton{-170, -240};  // menu
    static constexpr engine::Vec2 kBombCount{40, 15};       // bomb button
    static constexpr engine::Vec2 kWuDiButton{190, -250};   // menu
    // ---- boss hit-point bar
    static constexpr float kBossBarLeft = 42.0f;            // left of centred
    static constexpr float kBossBarTop = 0.85f;             // of the window height
    // ---- results
    static constexpr engine::Vec2 kContinueButton{0, -45};  // menu
    static constexpr engine::Vec2 kCloseButton{195, 170};   // menu
    static constexpr engine::Vec2 kStrengthenButton{130, 30};
    static constexpr engine::Vec2 kGetFighterButton{130, -20};
    static constexpr float kDialogRaise = 53.0f;
    static constexpr float kResultTitleAbove = 290.0f;      // above the dialog's bottom
    static constexpr float kStarGap = 150.0f;
    static constexpr float kStarLabelGap = 20.0f;
    static constexpr float kScoreTitleX = -20.0f;           // its y is minus the title's height
    static constexpr float kChipLabelY = -150.0f;
    static constexpr float kMissionNameSize = 20.0f;     // on the dialog's title ribbon
    static constexpr float kMissionNameDrop = 22.0f;     // below the dialog's top
    static constexpr int kLevelStars = 3;
    static constexpr float kLevelStarScale = 1.2f;
    static constexpr float kLevelStarGap = 54.0f;
    static constexpr float kLevelStarsY = 148.0f;        // dialog, between the score row and the buttons
    static constexpr float kLostStarsX = 120.0f;         // dialog, left of the lost battle's buttons
    static constexpr engine::Color3B kUnlitStar{60, 60, 70};

    static constexpr engine::Color3B kMenuTextSelected{28, 218, 255};
    static constexpr engine::Color3B kYellow{255, 255, 0};
    static constexpr engine::Color3B kResultPanelTint{51, 51, 51};
    static constexpr float kMenuTextSize = 25.0f;
    static constexpr float kBombCountSize = 15.0f;
    static constexpr float kChipTextSize = 20.0f;

    // Counters of the HUD bar ("font/Number_20.png") and of the results ("font/Number_32.png").
    static engine::RefPtr<engine::LabelAtlas> hudDigits(const std::string& text);
    static engine::RefPtr<engine::LabelAtlas> resultDigits(const std::string& text);
    // A text of the pause menu, "Arial" 25.
    static engine::RefPtr<engine::LabelTTF> menuText(const std::string& text, engine::Color3B color);
    static engine::RefPtr<engine::Sprite> sprite(const std::string& frame, engine::Vec2 position,
                                                 engine::Vec2 anchor = {0.5f, 0.5f});
    // A sprite with a caption picture centred on it.
    static engine::RefPtr<engine::Sprite> captioned(const std::string& frame, const std::string& caption);
    // Counters are refreshed every frame; a label is only touched when its text changes.
    static void showNumber(engine::LabelProtocol& label, int n);
};
