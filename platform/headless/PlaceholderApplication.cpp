#include "platform/headless/PlaceholderApplication.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace platform {

namespace {

// A one-line system-font text centred in its box.
class NoticeText : public engine::Node {
public:
    NoticeText(std::string text, float fontSize) : m_text(std::move(text)), m_fontSize(fontSize) {
        setAnchorPoint({0.5f, 0.5f});
        setContentSize({440, fontSize * 1.5f});
    }

    void draw(engine::RenderContext& context, const engine::AffineTransform& world) override {
        engine::TextCommand text;
        text.text = m_text;
        text.fontName = "Arial";
        text.fontSize = m_fontSize;
        text.color = context.vertexColor();
        text.transform = world;
        text.box = getContentSize();
        text.hAlign = engine::TextHAlign::Center;
        text.vAlign = engine::TextVAlign::Center;
        context.drawList.addText(std::move(text));
    }

private:
    std::string m_text;
    float m_fontSize;
};

} // namespace

bool PlaceholderApplication::applicationDidFinishLaunching(const Options&) {
    engine::Director& director = engine::Director::shared();
    director.setDesignResolution(480, 800);
    director.setAnimationInterval(1.0 / 60.0);

    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({24, 32, 56, 255}));
    auto notice = engine::makeRef<NoticeText>(kMessage, 22.0f);
    notice->setPosition(240, 400);
    scene->addChild(notice, 1);
    director.runWithScene(scene);
    return true;
}

} // namespace platform
