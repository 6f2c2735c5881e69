#pragma once
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/FlagValues.h"

namespace platform::sim {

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

    explicit FlagTable(std::vector<Flag> flags) : m_flags(std::move(flags)) {}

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
            if (!flag) {
                error = "unknown option '" + args[i] + "'";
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
    std::string describe() const {
        std::ostringstream out;
        for (const Flag& f : m_flags) {
            std::string head = std::string("  ") + f.name + (f.valueName ? std::string(" ") + f.valueName : "");
            out << head << (head.size() < 24 ? std::string(24 - head.size(), ' ') : "\n" + std::string(24, ' '))
                << f.help << "\n";
        }
        return out.str();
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
