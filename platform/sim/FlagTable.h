#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/FlagValues.h"

namespace platform::sim {

// A finite decimal number, the whole text.
inline bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A table of command-line flags over an options record, with the simulator's flag grammar:
// a value as the next word or after '=', the last repeat wins, "--help" asks for the usage.
template <class Options>
class FlagTable {
public:
    using Setter = std::function<bool(Options&, const std::string& value, std::string& error)>;
    struct Flag {
        const char* name;
        const char* valueName;  // null: a switch
        const char* help;
        Setter set;
    };
    enum class Outcome { Run, Help, Error };

    // `unknown` names what a word that is no flag is taken for in the error ("unknown option");
    // `positional`, when given, takes every word that does not start with '-' instead.
    explicit FlagTable(std::vector<Flag> flags, std::string unknown = "option", Setter positional = {})
        : m_flags(std::move(flags)), m_unknown(std::move(unknown)), m_positional(std::move(positional)) {}

    // Fills `options` from `args`; the error names the flag at fault.
    Outcome parse(const std::vector<std::string>& args, Options& options, std::string& error) const {
        for (size_t i = 0; i < args.size(); ++i) {
            std::string name = args[i];
            std::optional<std::string> value;
            if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
            if (name == "--help" || name == "-h") return Outcome::Help;
            const Flag* flag = find(name);
            if (!flag && m_positional && !args[i].empty() && args[i][0] != '-') {
                if (!m_positional(options, args[i], error)) return Outcome::Error;
                continue;
            }
            if (!flag) {
                error = "unknown " + m_unknown + " '" + args[i] + "'";
                return Outcome::Error;
            }
            if (!flag->valueName && value) {
                error = name + " takes no value";
                return Outcome::Error;
            }
            if (flag->valueName && !value) {
                if (i + 1 >= args.size()) {
                    error = name + " needs a value: " + flag->valueName;
                    return Outcome::Error;
                }
                value = args[++i];
            }
            if (!flag->set(options, value.value_or(""), error)) return Outcome::Error;
        }
        return Outcome::Run;
    }

    // The same as a command line's result record {outcome, options, message}, whose Outcome
    // names Run, Help and Error as this table does.
    template <class Result>
    Result parseInto(const std::vector<std::string>& args) const {
        using ResultOutcome = decltype(Result::outcome);
        Result result;
        std::string error;
        switch (parse(args, result.options, error)) {
        case Outcome::Help: result.outcome = ResultOutcome::Help; break;
        case Outcome::Error:
            result.outcome = ResultOutcome::Error;
            result.message = error;
            break;
        case Outcome::Run: break;
        }
        return result;
    }

    // One line per flag, the help text in a column.
    std::string describe(size_t column = 24) const {
        std::ostringstream out;
        for (const Flag& f : m_flags) {
            std::string head = std::string("  ") + f.name + (f.valueName ? std::string(" ") + f.valueName : "");
            out << head;  // apart: GCC 12 at -O3 warns falsely (-Wrestrict) on "\n" + string
            if (head.size() < column)
                out << std::string(column - head.size(), ' ');
            else
                out << '\n' << std::string(column, ' ');
            out << f.help << "\n";
        }
        return out.str();
    }

    // Flags that mean the same in every mode keep the same limits there.
    static constexpr int kMostRuns = 1000000;
    static constexpr int kMostJobs = 256;
    // Seeds this size leave room for the run and attempt numbers added to them (or to a
    // thousand times them, Campaign).
    static constexpr int64_t kMostSeed = int64_t(1) << 40;

    static Setter runs(int Options::*field) { return whole(field, 1, kMostRuns, "--runs"); }
    static Setter jobs(int Options::*field) { return whole(field, 1, kMostJobs, "--jobs"); }
    static Setter seed(int64_t Options::*field) {
        return [=](Options& o, const std::string& v, std::string& error) {
            int64_t seed = 0;
            if (parseInteger(v, seed) && seed >= -kMostSeed && seed <= kMostSeed) {
                o.*field = seed;
                return true;
            }
            error = "--seed must be a whole number from -2^40 to 2^40, not '" + v + "'";
            return false;
        };
    }

    // Setters shared by the tables.
    static Setter whole(int Options::*field, int lo, int hi, const char* what) {
        return [=](Options& o, const std::string& v, std::string& error) {
            return readWholeInRange(v, lo, hi, what, o.*field, error);
        };
    }
    static Setter on(bool Options::*field) {
        return [=](Options& o, const std::string&, std::string&) {
            o.*field = true;
            return true;
        };
    }
    static Setter integer(int64_t Options::*field, const char* what) {
        return [=](Options& o, const std::string& v, std::string& error) {
            if (parseInteger(v, o.*field)) return true;
            error = std::string(what) + " must be a whole number, not '" + v + "'";
            return false;
        };
    }
    // Seconds of battle, above 0 and at most a day.
    static Setter battleSeconds(double Options::*field, const char* what) {
        return [=](Options& o, const std::string& v, std::string& error) {
            double seconds = 0;
            if (parseNumber(v, seconds) && seconds > 0 && seconds <= 86400) {
                o.*field = seconds;
                return true;
            }
            error = std::string(what) + " must be a number of seconds above 0 and at most 86400, not '" + v + "'";
            return false;
        };
    }
    static Setter text(std::string Options::*field, const char* what) {
        return [=](Options& o, const std::string& v, std::string& error) {
            if (!readNonEmpty(v, what, error)) return false;
            o.*field = v;
            return true;
        };
    }

private:
    const Flag* find(const std::string& name) const {
        for (const Flag& f : m_flags)
            if (name == f.name) return &f;
        return nullptr;
    }

    std::vector<Flag> m_flags;
    std::string m_unknown;
    Setter m_positional;
};

// "1-9", "0,5,10" or "1-3,7": whole numbers from lo to hi, in the order written, no repeats.
inline bool parseNumberList(const std::string& text, int lo, int hi, std::vector<int>& out) {
    std::vector<int> numbers;
    std::istringstream in(text);
    std::string part;
    if (text.empty() || text.back() == ',') return false;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-', 1);
        int first = 0, last = 0;
        if (dash == std::string::npos) {
            if (!parseInteger(part, first)) return false;
            last = first;
        } else if (!parseInteger(part.substr(0, dash), first) || !parseInteger(part.substr(dash + 1), last)) {
            return false;
        }
        if (first < lo || last > hi || first > last) return false;
        for (int n = first; n <= last; ++n) {
            for (int seen : numbers)
                if (seen == n) return false;
            numbers.push_back(n);
        }
    }
    out = std::move(numbers);
    return !out.empty();
}

} // namespace platform::sim
