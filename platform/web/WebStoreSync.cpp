#include "platform/web/WebStoreSync.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>

// FS.syncfs(false) copies the whole mounted folder to IndexedDB in one transaction: when it
// fails nothing of it is written.
EM_JS(void, tessaro_store_sync, (), {
    var s = Module.tessaroStoreSync = Module.tessaroStoreSync || {busy: false, again: false, done: 0, failed: 0, lastFailed: false};
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function(error) {
        s.busy = false;
        // A run of failures is told once, and so is the save that ends it.
        if (error) {
            s.failed++;
            if (!s.lastFailed) console.error('tessaro: saving progress to browser storage failed (the last saved progress is kept): ' + error);
        } else {
            s.done++;
            if (s.lastFailed) console.warn('tessaro: progress is saved to browser storage again');
        }
        s.lastFailed = !!error;
        if (s.again) { s.again = false; _tessaro_store_sync_again(); }
    });
});

EM_JS(int, tessaro_store_syncs, (int failed), {
    var s = Module.tessaroStoreSync;
    return s ? (failed ? s.failed : s.done) : 0;
});

EM_JS(int, tessaro_store_last_failed, (), {
    var s = Module.tessaroStoreSync;
    return s && s.lastFailed ? 1 : 0;
});

// The page learns before the game starts whether this tab holds browser storage (one tab
// writes at a time); one that does not plays on without saving.
EM_JS(int, tessaro_store_read_only, (), { return Module.tessaroReadOnly ? 1 : 0; });

// The tab that held browser storage has closed, and this read-only one holds it now.
EM_JS(int, tessaro_store_freed, (), { return Module.tessaroStoreFreed ? 1 : 0; });

extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_store_sync_again() { tessaro_store_sync(); }

namespace platform {

WebStoreSync::WebStoreSync(std::string storeFile)
    : m_file(std::move(storeFile)), m_readOnly(tessaro_store_read_only() != 0) {
    m_last = stamp();
    if (m_readOnly) std::printf("tessaro: the game is open in another tab, which keeps the progress: this tab saves nothing\n");
}

WebStoreSync::Stamp WebStoreSync::stamp() const {
    struct stat info {};
    if (::stat(m_file.c_str(), &info) != 0) return {};
    return {info.st_ino, info.st_size, static_cast<long long>(info.st_mtime)};
}

void WebStoreSync::afterFrame() {
    const Stamp now = stamp();
    if (now == m_last) return;
    m_last = now;
    if (!m_readOnly) tessaro_store_sync();
}

engine::KeyValueStore::SaveProblem WebStoreSync::problem(const engine::KeyValueStore& store) const {
    using Problem = engine::KeyValueStore::SaveProblem;
    if (store.saveProblem() != Problem::None) return store.saveProblem();
    if (m_readOnly) return Problem::SecondCopy;
    return tessaro_store_last_failed() ? Problem::WriteFailed : Problem::None;
}

bool WebStoreSync::freed() const { return m_readOnly && tessaro_store_freed() != 0; }

int WebStoreSync::completedSyncs() { return tessaro_store_syncs(0); }
int WebStoreSync::failedSyncs() { return tessaro_store_syncs(1); }

} // namespace platform
