#pragma once
#include <array>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/data/GameRecords.h"
#include "game/menus/RefitAttributeRow.h"

// The refit dialog of the main menu: the unspent refit points go into armour, attack and
// bonus attack of the selected plane, within that plane's caps. Every accepted "+" is stored
// at once. The refit points are shared by every plane; the dialog limits only its own copy to
// the room the selected plane leaves, so a plane with lower caps never erases points placed
// for another.
class RefitLayer : public engine::Layer {
public:
    static constexpr int kMainMenuPointLabelTag = 1196;

    static engine::RefPtr<RefitLayer> create();
    // The dialog while it exists, or null.
    static RefitLayer* getInstance() { return instance; }

    RefitLayer();
    ~RefitLayer() override;
    bool init() override;
    void onEnter() override;

    void getPlayerAttributeData();
    void addArmorCallback(engine::Ref* sender);
    void addAttackCallback(engine::Ref* sender);
    void addBonusCallback(engine::Ref* sender);
    // The one step of every "+": true when the point was placed.
    bool addPoint(int attribute);
    void setConfigurePoint();
    void close(engine::Ref* sender);
    void getStar(engine::Ref* sender);
    void gameUpdate(float dt);
    void showRefineUI(bool show);

    // ---- the dialog's working copy
    int m_nPoint = 0;                                  // P: unspent
    int m_nSpeed = 0;                                  // carried along unchanged
    std::array<int, kRefitAttributeCount> m_nPlaced{};  // A, T, B
    PLAYER_DATA m_selected{};                          // bases and caps

    std::array<RefitAttributeRow, kRefitAttributeCount> m_rows;
    engine::Size m_winSize;
    engine::Sprite* m_pDialog = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::Node* m_pAttributeNode = nullptr;
    engine::Menu* m_pAttributeMenu = nullptr;
    engine::MenuItemSprite* m_pCloseButton = nullptr;
    engine::MenuItemSprite* m_pGetStarButton = nullptr;
    std::array<engine::MenuItemSprite*, kRefitAttributeCount> m_pAddButtons{};

private:
    void buildDialog();
    void buildButtons();
    void buildAttributeRows();
    void refreshRow(int attribute);

    static RefitLayer* instance;
};
