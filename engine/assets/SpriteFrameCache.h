#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SpriteFrame.h"

namespace engine {

// Sprite frames by name, filled from texture-packer XML property lists (formats 2 and 3:
// frame, offset, rotated, sourceSize / textureRect, spriteOffset, textureRotated,
// spriteSourceSize). A malformed list adds nothing; a missing frame is a null result.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Registers the frames of the list `plistName` (a resource name) over `texture`.
    // Returns the number of names added (frames and their format-3 aliases). A name already in
    // the cache keeps its first frame; an entry that does not read, or that lies outside a
    // texture of known size, is skipped. A null texture adds nothing. A list that is missing or
    // does not read, and skipped entries, are logged.
    int addSpriteFramesWithFile(const std::string& plistName, const RefPtr<Texture2D>& texture);
    // Same, from the document text (fuzzing, tests).
    int addSpriteFramesWithData(const std::string& plistText, const RefPtr<Texture2D>& texture);
    // Adds or replaces one frame by name.
    void addSpriteFrame(const RefPtr<SpriteFrame>& frame, const std::string& name);

    // By a view, so a name formatted into a buffer needs no string of its own.
    RefPtr<SpriteFrame> getSpriteFrameByName(std::string_view name) const;
    bool hasFrame(const std::string& name) const { return m_frames.count(name) != 0; }
    std::vector<std::string> frameNames() const;
    void removeAll();
    // Changes whenever a frame is added, replaced or removed, so what was built from the
    // frames can tell it is stale.
    uint64_t generation() const { return m_generation; }

private:
    // What reading one list gave: `readable` is false for a document that is no frame list.
    struct ListResult {
        bool readable = false;
        int added = 0;
        int skipped = 0;
    };
    ListResult readList(const std::string& plistText, const RefPtr<Texture2D>& texture);

    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> m_frames;
    uint64_t m_generation = 0;
};

} // namespace engine
