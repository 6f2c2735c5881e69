#pragma once

namespace engine {

class DrawList;

// Something that shows a frame's draw list (the SDL window, an offscreen picture, a recorder).
class RendererBackend {
public:
    virtual ~RendererBackend() = default;
    virtual void submit(const DrawList& list) = 0;
};

} // namespace engine
