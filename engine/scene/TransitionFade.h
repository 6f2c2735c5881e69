#pragma once
#include "engine/scene/Scene.h"

namespace engine {

// Replaces the running scene through a colour: the old scene fades to `color` over the first
// half of `duration`, the new one fades in from it over the second half, then the director
// replaces the transition by the new scene (at the next step). The new scene enters when the
// transition starts; the old one exits when it ends. Input is off meanwhile.
class TransitionFade : public Scene {
public:
    static RefPtr<TransitionFade> create(float duration, Scene* scene,
                                         Color3B color = Color3B::black());
    template <class T>
    static RefPtr<TransitionFade> create(float duration, const RefPtr<T>& scene,
                                         Color3B color = Color3B::black()) {
        return create(duration, static_cast<Scene*>(scene.get()), color);
    }

    TransitionFade(float duration, Scene* scene, Color3B color);

    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }
    float getElapsed() const { return static_cast<float>(m_elapsed); }
    bool isFinished() const { return m_finished; }
    // Opacity of the colour overlay now (0..255).
    uint8_t overlayOpacity() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(RenderContext& context, const AffineTransform& parentWorld) override;

private:
    friend class Director;
    void finish();

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration;
    Color3B m_color;
    double m_elapsed = 0;
    bool m_finished = false;
};

} // namespace engine
