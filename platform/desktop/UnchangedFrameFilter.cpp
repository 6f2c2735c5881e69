/*
 * Compares each draw list with the last one passed on and forwards it only if something differs.
 * submit() decides and keeps a copy of what it forwards; sameFrame() does the comparing, command
 * by command and vertex by vertex. Values must match exactly, with no tolerance, so the smallest
 * movement causes a redraw.
 */
#include "platform/desktop/UnchangedFrameFilter.h"

#include <algorithm>

namespace platform {

namespace {

bool sameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

bool sameColour(engine::Color4B a, engine::Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool sameVertex(const engine::Vertex& a, const engine::Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
           sameColour(a.color, b.color);
}

bool sameTransform(const engine::AffineTransform& a, const engine::AffineTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool sameCommand(const engine::DrawCommand& x, const engine::DrawCommand& y) {
    // With the kinds equal, each std::get on y below is sure to find its type.
    if (x.index() != y.index()) return false;
    if (const auto* a = std::get_if<engine::MeshCommand>(&x)) {
        const auto& b = std::get<engine::MeshCommand>(y);
        // Pictures are compared by address, not by their pixels.
        return a->texture.get() == b.texture.get() && a->blend == b.blend && a->firstVertex == b.firstVertex &&
               a->vertexCount == b.vertexCount && a->firstIndex == b.firstIndex && a->indexCount == b.indexCount;
    }
    if (const auto* a = std::get_if<engine::PushClipCommand>(&x)) return sameRect(a->rect, std::get<engine::PushClipCommand>(y).rect);
    if (const auto* a = std::get_if<engine::PopClipCommand>(&x)) {
        const auto& b = std::get<engine::PopClipCommand>(y);
        // The rectangle means nothing when no clip remains, so it is then left out.
        return a->clipped == b.clipped && (!a->clipped || sameRect(a->rect, b.rect));
    }
    // Text is the one kind left.
    const auto& a = std::get<engine::TextCommand>(x);
    const auto& b = std::get<engine::TextCommand>(y);
    return a.text == b.text && a.fontName == b.fontName && a.fontSize == b.fontSize && sameColour(a.color, b.color) &&
           sameTransform(a.transform, b.transform) && a.box.width == b.box.width && a.box.height == b.box.height &&
           a.hAlign == b.hAlign && a.vAlign == b.vAlign;
}

} // namespace

bool UnchangedFrameFilter::sameFrame(const engine::DrawList& a, const engine::DrawList& b) {
    // The sizes are checked first because std::equal runs for the length of the first range and
    // would read past a shorter second one.
    return a.commands().size() == b.commands().size() && a.vertices().size() == b.vertices().size() &&
           a.indices() == b.indices() &&
           std::equal(a.vertices().begin(), a.vertices().end(), b.vertices().begin(), sameVertex) &&
           std::equal(a.commands().begin(), a.commands().end(), b.commands().begin(), sameCommand);
}

void UnchangedFrameFilter::submit(const engine::DrawList& list) {
    m_passed = m_force || !m_haveLast || !sameFrame(list, m_last);
    // A forced redraw counts for one frame only.
    m_force = false;
    if (!m_passed) return;
    // Stored only when passed on, so it matches what the target last received.
    m_last = list;
    m_haveLast = true;
    m_target.submit(list);
}

} // namespace platform
