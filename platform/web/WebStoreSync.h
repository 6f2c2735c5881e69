#pragma once
#include <string>
#include <sys/types.h>

namespace platform {

// Keeps the key-value store's file in browser storage (IndexedDB through emscripten's IDBFS,
// mounted by the page at the data folder before the game starts). After every frame it looks
// whether the store file was replaced (a flush writes a new file and renames it over the old
// one) and then copies the folder to IndexedDB. One copy at a time; a flush during a copy is
// copied right after it. A failed copy is reported in the console and leaves IndexedDB as it
// was, so the previous progress is kept.
class WebStoreSync {
public:
    explicit WebStoreSync(std::string storeFile);

    void afterFrame();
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
    Stamp m_last;
};

} // namespace platform
