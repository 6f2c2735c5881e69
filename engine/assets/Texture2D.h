#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// Decoded picture: RGBA8, rows top to bottom. Headless runs may know only the size.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width*height*4 bytes, or empty when pixels were not decoded
};

// A picture known to the engine. The renderer backend may attach its own handle.
class Texture2D : public Ref {
public:
    Texture2D(std::string name, Image image) : m_name(std::move(name)), m_image(std::move(image)) {}

    const std::string& name() const { return m_name; }
    int pixelsWide() const { return m_image.width; }
    int pixelsHigh() const { return m_image.height; }
    Size contentSize() const { return {float(m_image.width), float(m_image.height)}; }
    const Image& image() const { return m_image; }
    // New pixels for the same picture (a runtime that shows a stand-in until the file arrives):
    // whatever holds the texture keeps it, and the backend's copy is dropped so it uploads again.
    void replaceImage(Image image) {
        m_image = std::move(image);
        backendHandle = nullptr;
        backendData.reset();
    }

    // Opaque slot for the renderer backend (e.g. its GPU texture); owned by the backend.
    void* backendHandle = nullptr;
    std::shared_ptr<void> backendData;

private:
    std::string m_name;
    Image m_image;
};

} // namespace engine
