#pragma once
#include <string>
#include <sys/types.h>

#include "engine/store/KeyValueStore.h"

namespace platform {

// Keeps the key-value store's file in browser storage (IndexedDB through emscripten's IDBFS,
// mounted by the page at the data folder before the game starts). After every frame it looks
// whether the store file was replaced (a flush writes a new file and renames it over the old
// one) and then copies the folder to IndexedDB. One copy at a time; a flush during a copy is
// copied right after it. A failed copy is told once in the console and on screen (problem())
// and leaves IndexedDB as it was, so the previous progress is kept. A tab that the page found
// read-only (another tab holds browser storage) copies nothing.
class WebStoreSync {
public:
    explicit WebStoreSync(std::string storeFile);

    void afterFrame();
    bool readOnly() const { return m_readOnly; }
    // A read-only tab whose page now holds browser storage (the writing tab closed). It still
    // saves nothing: its copy of the progress is older than the one saved; a fresh start of
    // the game reads that one and writes.
    bool freed() const;
    // What keeps the progress from browser storage: the store's own problem first, then a
    // read-only tab, then a last copy that failed.
    engine::KeyValueStore::SaveProblem problem(const engine::KeyValueStore& store) const;
    // Copies made so far and copies that failed (the page counts them).
    static int completedSyncs();
    static int failedSyncs();

private:
    struct Stamp {
        ino_t inode = 0;
        off_t size = -1;
        long long modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;

    std::string m_file;
    bool m_readOnly;
    Stamp m_last;
};

} // namespace platform
