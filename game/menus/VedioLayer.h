#pragma once
#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine

// The offer of a rewarded video: asks whether to watch one for the reward of its kind and
// hands the request to the host. The host's answer is routed by AD_INITTYPE to the offer that
// asked (the routing is installed with the first offer).
class VedioLayer : public engine::Layer {
public:
    // Kinds of offer.
    static constexpr int kRefitPoint = 0;  // main menu
    static constexpr int kSuperBomb = 1;   // battle, no bombs left
    static constexpr int kRevive = 2;      // battle, last life lost

    // The kind whose video was requested last; also the kind the set-up builds its text for.
    static int AD_INITTYPE;

    static engine::RefPtr<VedioLayer> create(int kind);

    explicit VedioLayer(int kind);
    ~VedioLayer() override;
    bool init() override;

    // Showing the offer again makes it answerable again.
    void setVisible(bool visible) override;

    void showVedioAd(engine::Ref* sender);
    void cancelVedioAd(engine::Ref* sender);

    // While shown, every touch the buttons leave ends here: the player answers the offer.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The host's answer to the video requested last; does nothing unless one is awaited. It
    // goes to the offer that asked, even when offers built since have taken over AD_INITTYPE;
    // when that offer is gone with its screen, a watched video still pays a refit point or a
    // bomb, while a revive has no battle left to revive and is dropped.
    static void routeRewordADClosed(bool rewarded);
    // A request was sent to the host and neither answered nor cancelled yet.
    static bool isWaitingForHost() { return s_bWaitingForHost; }

    int getKind() const { return m_nKind; }

    int m_nKind;
    engine::Sprite* m_pDialog = nullptr;
    engine::LabelTTF* m_pTitle = nullptr;  // on the dialog's ribbon, one per offer
    engine::LabelTTF* m_pText = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemSprite* m_pWatchButton = nullptr;
    engine::MenuItemSprite* m_pCancelButton = nullptr;
    engine::MenuItemSprite* m_pCloseButton = nullptr;

private:
    // `owner` is the screen the offer lives on (a battle or the main menu), or null.
    static void hideOffer(int kind, bool rewarded, engine::Node* owner);
    static void payReward(int kind, engine::Node* owner);

    static bool s_bWaitingForHost;
    static int s_nAskedKind;                // the kind of the request awaited
    static VedioLayer* s_pAskingOffer;      // the offer that asked, while it exists
};
