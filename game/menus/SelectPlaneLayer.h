#pragma once
#include <array>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "game/data/GameKinds.h"
#include "game/menus/RefitAttributeRow.h"

// The plane hangar of the main menu: pages through the eight roster entries with each plane
// flying in place, its name and three attribute bars, and either the button on to the mission
// selection (owned planes) or how the plane is obtained. The page shown is always the selected
// plane of CGlobalData.
class SelectPlaneLayer : public engine::Layer, public engine::TableViewDataSource {
public:
    static constexpr int kPageCount = kPlayerKindCount;
    static constexpr float kSwipeDistance = 50.0f;
    static constexpr const char* kShowRefitNotification = "showGaiZhuangNofitication";
    static constexpr const char* kHideRefitNotification = "hiddeGaiZhuangNofitication";

    static engine::RefPtr<SelectPlaneLayer> create();
    // The living panel, or null.
    static SelectPlaneLayer* getInstance() { return instance; }

    // The unlock description of the chip planes filled with the two counts. Only "%d" and
    // "%i" (with an optional width) take a number and "%%" gives "%"; any other directive is
    // kept as text, so a document can never make the formatting read past its arguments.
    static std::string formatUnlockText(const std::string& format, int collected, int needed);
    // Only an owned plane of the flyable roster leads on to the missions; the last entry never.
    static bool isSelectable(PLAYER_KINDS kind, bool owned);

    SelectPlaneLayer();
    ~SelectPlaneLayer() override;
    bool init() override;

    void reloadPage();
    void refreshPlayerData();
    void adjustScrollView();
    void adjustPage(float dx);
    void getPointData();
    void toLeftCallback(engine::Ref* sender);
    void toRightCallback(engine::Ref* sender);
    void selectMissionCallback(engine::Ref* sender);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;

    PLAYER_KINDS pageKind() const { return static_cast<PLAYER_KINDS>(m_nPage - 1); }

    int m_nPage = 1;
    float m_fTouchStartX = 0.0f;
    // Shown values of armour, attack and bonus attack, and their caps.
    std::array<int, kRefitAttributeCount> m_nPoints{};
    std::array<int, kRefitAttributeCount> m_nCaps{};

    engine::Size m_winSize;
    engine::TableView* m_pTableView = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemSprite* m_pLeftArrow = nullptr;
    engine::MenuItemSprite* m_pRightArrow = nullptr;
    engine::MenuItemSprite* m_pSelectButton = nullptr;
    engine::Node* m_pAttributeNode = nullptr;
    std::array<RefitAttributeRow, kRefitAttributeCount> m_rows;
    engine::LabelTTF* m_pNameLabel = nullptr;
    engine::LabelTTF* m_pExtraLabel = nullptr;
    engine::LabelTTF* m_pUnlockLabel = nullptr;

private:
    void buildButtons();
    void initAttributionBar();
    void buildLabels();
    void buildTable();
    void buildArrows();
    void refreshTexts();
    void refreshBars();
    // Icons of the attribute rows, for the labels placed by them.
    std::array<engine::Sprite*, kRefitAttributeCount> m_pIcons{};

    static SelectPlaneLayer* instance;
};
