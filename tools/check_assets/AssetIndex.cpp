/*
 * Reads an art pack folder into two sets of names, the files and the sprite frames. load() walks
 * the folder and collects the paths, then hands each .plist to readFrameList(), which adds its
 * frames and checks its texture against the collected files. Trouble with a list is recorded in
 * m_problems and loading goes on with the next one.
 */
#include "tools/check_assets/AssetIndex.h"

#include <pugixml.hpp>

#include <filesystem>

namespace checkassets {

namespace fs = std::filesystem;

namespace {

// The value element that follows <key>name</key> in a plist dict, or an empty node.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.child_value()) == key) return k.next_sibling();
    return {};
}

} // namespace

AssetIndex AssetIndex::load(const std::string& folder) {
    AssetIndex index;
    std::error_code ec;
    // m_exists stays false here, which lets callers tell an absent folder from an empty pack.
    if (!fs::is_directory(folder, ec)) return index;
    index.m_exists = true;
    std::vector<std::string> lists;
    for (fs::recursive_directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string relative = it->path().lexically_relative(folder).generic_string();
        index.m_files.insert(relative);
        if (it->path().extension() == ".plist") lists.push_back(relative);
    }
    // Lists are read after the walk, because the texture check needs the full file set whatever
    // order the folder was walked in.
    for (const std::string& list : lists) index.readFrameList(folder, list);
    return index;
}

void AssetIndex::readFrameList(const std::string& folder, const std::string& relative) {
    pugi::xml_document doc;
    if (!doc.load_file((fs::path(folder) / relative).c_str())) {
        m_problems.push_back(relative + ": not a readable property list");
        return;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    // A missing key gives an empty node whose name is "", so a plist without a root dict ends up
    // here too.
    if (std::string(frames.name()) != "dict") {
        m_problems.push_back(relative + ": no frames");
        return;
    }
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) m_frames.insert(k.child_value());
    const std::string texture = valueOf(valueOf(root, "metadata"), "textureFileName").child_value();
    // The texture is named relative to its list: "UI/UI.plist" naming "UI.png" looks for
    // "UI/UI.png".
    const std::string texturePath = (fs::path(relative).parent_path() / texture).generic_string();
    if (texture.empty() || m_files.count(texturePath) == 0)
        m_problems.push_back(relative + ": texture \"" + texturePath + "\" is missing");
}

} // namespace checkassets
