// The store file reader: whatever it accepts must write back to a file it accepts again
// with the same values, and whatever it refuses must leave the values as they were.
#include <cstdint>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // A folder that does not exist: opening reads nothing and nothing here flushes.
    engine::KeyValueStore store("/nonexistent/tessaro-fuzz-store");
    const std::string sentinel = "fuzz sentinel";
    store.setIntegerForKey(sentinel, 12345);
    const std::string before = store.toText();

    const std::string input = fuzz::text(data, size);
    if (!store.loadFromText(input)) {
        FUZZ_CHECK(store.toText() == before);
        return 0;
    }
    const std::string written = store.toText();
    FUZZ_CHECK(store.loadFromText(written));
    FUZZ_CHECK(store.toText() == written);
    // Only the input's own records: the sentinel survives only if the input named it.
    if (input.find("fuzz%20sentinel") == std::string::npos) FUZZ_CHECK(!store.hasKey(sentinel));
    return 0;
}
