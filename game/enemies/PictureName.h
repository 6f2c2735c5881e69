#pragma once
#include <cstddef>
#include <string_view>

// A picture's frame name such as "NPC_Plane03_0002.png": text and numbers zero-padded to a
// width, as "%02d" pads them (the sign counts toward the width). Written by hand because a
// formatted print costs about 1,500 instructions, more than the rest of making an enemy's
// frames, and an enemy that arrives names several. Longer names are cut at 95 characters.
class PictureName {
public:
    explicit PictureName(std::string_view prefix) { text(prefix); }
    PictureName& text(std::string_view part);
    PictureName& number(int value, int width = 2);
    // The name so far; valid while this object lives and is not changed.
    std::string_view view() const { return {m_text, m_length}; }
    operator std::string_view() const { return view(); }
    // Ends the name with ".png".
    std::string_view png() { return text(".png").view(); }

private:
    void put(char c) {
        if (m_length < kCapacity) m_text[m_length++] = c;
    }

    static constexpr std::size_t kCapacity = 95;
    char m_text[kCapacity + 1];
    std::size_t m_length = 0;
};
