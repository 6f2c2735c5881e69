// soak: flies the endless level headless for hours of game time and reports whether objects
// alive and memory stay flat once the first boss cycle is over. `make soak` runs it under
// AddressSanitizer with leak checks.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/soak/EndlessSoak.h"
#include "tools/soak/SoakReport.h"

namespace {

const char* kUsage =
    "usage: soak [--hours H] [--seed S] [--plane K] [--every-cycle]\n"
    "  --hours H       game hours to fly the endless level (default 10)\n"
    "  --seed S        seed of the game's random generator (default 1)\n"
    "  --plane K       plane kind 0..7 (default 0)\n"
    "  --every-cycle   print a line for every boss cycle, not one per game hour\n";

struct Arguments {
    double hours = 10.0;
    long long seed = 1;
    int plane = 0;
    bool everyCycle = false;
};

// Reads flags in order, a later one overriding an earlier; on false `out` may be partly filled and
// is not to be used.
bool parse(int argc, char** argv, Arguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--every-cycle") {
            out.everyCycle = true;
            continue;
        }
        // Every other flag takes a value, so a last argument without one fails here, known or not.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        if (flag == "--hours") {
            out.hours = std::strtod(value, &end);
            // Written as a negation so that NaN is refused along with zero and negatives; infinity
            // needs the second test.
            if (!(out.hours > 0) || !std::isfinite(out.hours)) return false;
        } else if (flag == "--seed") {
            out.seed = std::strtoll(value, &end, 10);
        } else if (flag == "--plane") {
            out.plane = static_cast<int>(std::strtol(value, &end, 10));
            if (out.plane < 0 || out.plane > 7) return false;
        } else {
            return false;
        }
        // The whole value must be a number: the strto functions stop at the first character they
        // cannot use, so `10h` and an empty value are refused.
        if (end == value || *end != '\0') return false;
    }
    return true;
}

// A private folder for the progress store, removed at the end.
class StoreFolder {
public:
    StoreFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-soak-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the mutable string; on failure the
        // path stays empty, which main tests.
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~StoreFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the folder while the other still uses it.
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Declared before the soak, so it is destroyed after it and the folder outlives everything
    // that uses the store.
    StoreFolder store;
    if (store.path().empty()) {
        std::fputs("soak: cannot make a folder for the store\n", stderr);
        return 2;
    }

    EndlessSoak::Settings settings;
    settings.gameSeconds = args.hours * 3600.0;
    settings.seed = args.seed;
    settings.plane = args.plane;
    settings.storeDir = store.path();
    settings.assetsDir = TESSARO_ASSETS_DIR;
    settings.resourcesDir = TESSARO_RESOURCES_DIR;

    std::printf("soak: endless level, plane %d, seed %lld, %.2f h of game time\n", args.plane, args.seed, args.hours);
    std::fflush(stdout);
    const auto began = std::chrono::steady_clock::now();
    auto wallSeconds = [&began] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    int hoursShown = 0;
    EndlessSoak soak(settings);
    const SoakFigures& figures = soak.run([&](const SoakFigures& f) {
        const int hour = static_cast<int>(f.cycles.back().endedAt / 3600.0);
        // One line per game hour reached: cycles ending at 0.4, 1.1, 1.6 and 2.2 h print only the
        // second and the last.
        if (!args.everyCycle && hour <= hoursShown) return;
        hoursShown = hour;
        std::printf("%s  (%.0f s wall)\n", SoakReport::cycleLine(f, f.cycles.size() - 1).c_str(), wallSeconds());
        std::fflush(stdout);
    });

    const SoakVerdict verdict = SoakReport::judge(figures);
    std::printf("%s", SoakReport::summary(figures, verdict).c_str());
    std::printf("Wall time %.0f s\n", wallSeconds());
    // Exit status 1 is a failed soak; 2 above means that it never flew.
    return verdict.passed ? 0 : 1;
}
