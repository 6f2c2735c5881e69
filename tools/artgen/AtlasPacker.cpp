#include "tools/artgen/AtlasPacker.h"

#include <algorithm>

namespace artgen {

AtlasPacker::AtlasPacker(int width, int padding) : m_width(width), m_padding(padding) {
    m_skyline.push_back({0, 0, width});
}

int AtlasPacker::fitAt(size_t i, int w) const {
    int x = m_skyline[i].x;
    if (x + w > m_width) return -1;
    int y = 0;
    for (size_t j = i; j < m_skyline.size() && m_skyline[j].x < x + w; ++j) y = std::max(y, m_skyline[j].y);
    return y;
}

AtlasPacker::Slot AtlasPacker::place(int w, int h) {
    const int pw = std::min(w + m_padding, m_width), ph = h + m_padding;
    if (w > m_width) return {};
    int bestY = -1, bestX = 0;
    for (size_t i = 0; i < m_skyline.size(); ++i) {
        int y = fitAt(i, pw);
        if (y < 0) continue;
        if (bestY < 0 || y < bestY) {
            bestY = y;
            bestX = m_skyline[i].x;
        }
    }
    if (bestY < 0) return {};
    raise(bestX, bestY + ph, pw);
    m_height = std::max(m_height, bestY + ph);
    return {bestX, bestY, true};
}

void AtlasPacker::raise(int x, int y, int w) {
    std::vector<Segment> next;
    for (const Segment& s : m_skyline) {
        int end = s.x + s.w;
        if (end <= x || s.x >= x + w) {
            next.push_back(s);
            continue;
        }
        if (s.x < x) next.push_back({s.x, s.y, x - s.x});
        if (end > x + w) next.push_back({x + w, s.y, end - (x + w)});
    }
    next.push_back({x, y, w});
    std::sort(next.begin(), next.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
    m_skyline.clear();
    for (const Segment& s : next) {
        if (!m_skyline.empty() && m_skyline.back().y == s.y)
            m_skyline.back().w += s.w;
        else
            m_skyline.push_back(s);
    }
}

} // namespace artgen
