#pragma once
#include <string>
#include <vector>

#include "tools/artgen/Catalogue.h"

namespace artgen {

// Writes the art pack into one folder: every sheet with its frame list, the standalone
// pictures and fonts, and the sounds. Each output is an independent job.
class PackBuilder {
public:
    explicit PackBuilder(std::string outDir);

    // Outputs whose path contains one of `filters` (all when empty), built on `threads`
    // workers. Returns the paths that could not be written.
    std::vector<std::string> build(const std::vector<std::string>& filters, unsigned threads) const;

    bool buildSheet(const SheetOutput& sheet) const;
    bool buildPicture(const StandalonePicture& picture) const;
    bool buildSound(const SoundCue& cue) const;

private:
    std::string pathOf(const std::string& name) const;

    std::string m_outDir;
};

} // namespace artgen
