#include "platform/headless/CommandLine.h"

#include "platform/headless/ControlTable.h"
#include "platform/headless/FlagValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace platform {

namespace {

using Setter = std::function<bool(Options&, const std::string& value, std::string& error)>;

struct Flag {
    const char* name;
    const char* valueName;  // null: a switch without a value
    const char* help;
    Setter set;
};

Setter intInRange(std::optional<int> Options::*field, int lo, int hi, const char* what) {
    return [=](Options& o, const std::string& v, std::string& error) {
        int n = 0;
        if (!readWholeInRange(v, lo, hi, what, n, error)) return false;
        o.*field = n;
        return true;
    };
}

Setter text(std::string Options::*field, const char* what) {
    return [=](Options& o, const std::string& v, std::string& error) {
        if (!readNonEmpty(v, what, error)) return false;
        o.*field = v;
        return true;
    };
}

Setter on(bool Options::*field) {
    return [=](Options& o, const std::string&, std::string&) {
        o.*field = true;
        return true;
    };
}

bool setSeed(Options& o, const std::string& v, std::string& error) {
    int64_t seed = 0;
    if (!parseInteger(v, seed)) {
        error = "--seed must be a whole number, not '" + v + "'";
        return false;
    }
    o.seed = seed;
    return true;
}

bool setLang(Options& o, const std::string& v, std::string& error) {
    if (v != "zh" && v != "en") {
        error = "--lang must be zh or en, not '" + v + "'";
        return false;
    }
    o.lang = v;
    return true;
}

bool setToday(Options& o, const std::string& v, std::string& error) {
    DateOption date;
    if (!CommandLine::parseDate(v, date)) {
        error = "--today must be a real day written YYYY-MM-DD, not '" + v + "'";
        return false;
    }
    o.today = date;
    return true;
}

bool setAfter(Options& o, const std::string& v, std::string& error) {
    char* end = nullptr;
    const double seconds = v.empty() ? -1 : std::strtod(v.c_str(), &end);
    // An hour of play is far beyond any screenshot anyone waits for; it also bounds the steps.
    if (v.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
        error = "--after must be a number of seconds from 0 to 3600, not '" + v + "'";
        return false;
    }
    o.after = seconds;
    return true;
}

const std::vector<Flag>& flags() {
    static const std::vector<Flag> table = {
        {"--headless", nullptr, "run without window or sound, in fixed 1/60 s steps", on(&Options::headless)},
        {"--level", "N", "start straight in mission N (1-9), skipping the menus",
         intInRange(&Options::level, 1, 9, "--level")},
        {"--plane", "K", "with --level: fly the plane of kind K (0-7)", intInRange(&Options::plane, 0, 7, "--plane")},
        {"--seed", "S", "seed the game's random generator (same seed, same inputs: same run)", setSeed},
        {"--data-dir", "DIR", "keep the saved progress and options in DIR", text(&Options::dataDir, "--data-dir")},
        {"--lang", "zh|en", "show the game in Chinese or English, whatever the system language", setLang},
        {"--today", "YYYY-MM-DD", "pretend today is this day (daily sign-in)", setToday},
        {"--screenshot", "FILE", "render offscreen (no display needed) and write the picture to FILE (PNG)",
         text(&Options::screenshot, "--screenshot")},
        {"--after", "S", "with --screenshot: play S seconds before taking it (default 0)", setAfter},
        {"--keep-running", nullptr, "keep playing while the window has no focus", on(&Options::keepRunning)},
        {"--frames", "N", "stop after N logic steps of 1/60 s (headless default 600)",
         intInRange(&Options::frames, 0, CommandLine::kMaxFrames, "--frames")},
        {"--input", "FILE", "play a script of touches and keys: lines 'FRAME down X Y', 'FRAME move X Y', "
                            "'FRAME up [X Y]', 'FRAME key CODE'",
         text(&Options::input, "--input")},
        {"--assets", "DIR", "read the art pack from DIR instead of the build's", text(&Options::assetsDir, "--assets")},
        {"--no-ads", nullptr, "skip every advertisement and host call silently", on(&Options::noAds)},
        {"--screen", "NAME", "development: open one screen directly (names defined by the game)",
         text(&Options::screen, "--screen")},
        {"--trace-input", nullptr, "print every touch and key as it is delivered", on(&Options::traceInput)},
        {"--stats", nullptr, "in the window: print frames per second, step and draw times and CPU share every 5 s "
                             "(F3 shows them on screen)",
         on(&Options::stats)},
        {"--check-seams", nullptr, "in the window: look at every frame drawn for a dark line across it and print "
                                   "each one and a count at the end",
         on(&Options::checkSeams)},
    };
    return table;
}

const Flag* findFlag(const std::string& name) {
    for (const Flag& f : flags())
        if (name == f.name) return &f;
    return nullptr;
}

CommandLine::Result failure(std::string message) {
    CommandLine::Result r;
    r.outcome = CommandLine::Outcome::Error;
    r.message = std::move(message);
    return r;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

} // namespace

std::optional<bool> CommandLine::takesValue(const std::string& name) {
    const Flag* flag = findFlag(name);
    if (!flag) return std::nullopt;
    return flag->valueName != nullptr;
}

bool CommandLine::parseDate(const std::string& t, DateOption& out) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    DateOption d;
    if (!parseInteger(t.substr(0, 4), d.year) || !parseInteger(t.substr(5, 2), d.month) ||
        !parseInteger(t.substr(8, 2), d.day))
        return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    const int days = kDays[d.month - 1] + (d.month == 2 && isLeapYear(d.year) ? 1 : 0);
    if (d.day > days) return false;
    out = d;
    return true;
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args) {
    Result result;
    bool afterGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            result.outcome = Outcome::Help;
            result.message = name + " asks for the list of options, not a run";
            return result;
        }
        const Flag* flag = findFlag(name);
        if (!flag) return failure("unknown option '" + args[i] + "'");
        if (!flag->valueName && value) return failure(name + " takes no value");
        if (flag->valueName && !value) {
            if (i + 1 >= args.size()) return failure(name + " needs a value: " + flag->valueName);
            // A forgotten value must not swallow the next option (a screenshot named "--headless").
            if (args[i + 1].rfind("--", 0) == 0)
                return failure(name + " needs a value: " + flag->valueName + ", not the option '" + args[i + 1] +
                               "' (write " + name + "=" + args[i + 1] + " if that is what you mean)");
            value = args[++i];
        }
        std::string error;
        if (!flag->set(result.options, value.value_or(""), error)) return failure(error);
        afterGiven |= name == "--after";
    }
    if (afterGiven && result.options.screenshot.empty()) return failure("--after needs --screenshot FILE");
    if (result.options.plane && !result.options.level)
        result.notes.push_back("--plane is ignored without --level: the plane is chosen in the hangar");
    return result;
}

CommandLine::Result CommandLine::parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

std::string CommandLine::usage(const std::string& program) {
    std::ostringstream out;
    out << "Usage: " << program << " [options]\n\n"
        << "Without options the game opens in a window (480 x 800 design frame, resizable).\n"
        << "F12 saves a screenshot in your pictures folder (else the data folder); the window's\n"
        << "size, place and full screen are remembered.\n\n"
        << ControlTable::usage() << "\nOptions:\n";
    for (const Flag& f : flags()) {
        std::string head = std::string("  ") + f.name + (f.valueName ? std::string(" ") + f.valueName : "");
        out << head;
        out << (head.size() < 26 ? std::string(26 - head.size(), ' ') : std::string("\n") + std::string(26, ' '));
        out << f.help << "\n";
    }
    out << "  --help                  show this text\n\n"
        << "Examples:\n"
        << "  " << program << " --screenshot menu.png --after 6 --lang en\n"
        << "  " << program << " --headless --level 3 --plane 2 --seed 7 --frames 1800 --input moves.txt\n";
    return out.str();
}

} // namespace platform
