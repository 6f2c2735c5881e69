#pragma once
#include <compare>
#include <optional>
#include <string_view>

// A calendar day: year, month 1..12, day of month.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const CalendarDate&) const = default;
};

// Today's local date, the one clock of the daily sign-in. Tests and the runtime
// (--today YYYY-MM-DD) can set the day so the sign-in can be exercised on any date.
class LocalDate {
public:
    static CalendarDate today();
    static void setTodayOverride(CalendarDate date);
    static void clearTodayOverride();

    // "YYYY-MM-DD" with a real calendar day; nothing otherwise.
    static std::optional<CalendarDate> parse(std::string_view text);
};
