#include "platform/web/WebStoreSync.h"

#include <emscripten.h>
#include <sys/stat.h>

// FS.syncfs(false) copies the whole mounted folder to IndexedDB in one transaction: when it
// fails nothing of it is written.
EM_JS(void, tessaro_store_sync, (), {
    var s = Module.tessaroStoreSync = Module.tessaroStoreSync || {busy: false, again: false, done: 0, failed: 0};
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function(error) {
        s.busy = false;
        if (error) {
            s.failed++;
            console.error('tessaro: saving progress to browser storage failed (the last saved progress is kept): ' + error);
        } else {
            s.done++;
        }
        if (s.again) { s.again = false; _tessaro_store_sync_again(); }
    });
});

EM_JS(int, tessaro_store_syncs, (int failed), {
    var s = Module.tessaroStoreSync;
    return s ? (failed ? s.failed : s.done) : 0;
});

extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_store_sync_again() { tessaro_store_sync(); }

namespace platform {

WebStoreSync::WebStoreSync(std::string storeFile) : m_file(std::move(storeFile)) { m_last = stamp(); }

WebStoreSync::Stamp WebStoreSync::stamp() const {
    struct stat info {};
    if (::stat(m_file.c_str(), &info) != 0) return {};
    return {info.st_ino, info.st_size, static_cast<long long>(info.st_mtime)};
}

void WebStoreSync::afterFrame() {
    const Stamp now = stamp();
    if (now == m_last) return;
    m_last = now;
    tessaro_store_sync();
}

int WebStoreSync::completedSyncs() { return tessaro_store_syncs(0); }
int WebStoreSync::failedSyncs() { return tessaro_store_syncs(1); }

} // namespace platform
