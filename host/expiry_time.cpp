/*
 * Converts between the tool's text of a certificate time and std::time_t, in UTC throughout.
 * ParseToolTime reads the text strictly and gives nullopt for a wrong shape or a field out of
 * range; Iso8601 writes such a time out again. Both calculate with std::chrono's calendar types,
 * so the local time zone plays no part.
 */
#include "host/expiry_time.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace zyld::host {

std::optional<std::time_t> ParseToolTime(std::string_view text) {
    std::string plain(text);
    if (const auto dot = plain.find('.'); dot != std::string::npos) {
        const auto end = plain.find(' ', dot);
        if (end == std::string::npos) return std::nullopt;
        // Cuts from the dot up to the next space, so "21:11:35.123 2036 GMT" becomes "21:11:35
        // 2036 GMT".
        plain.erase(dot, end - dot);
    }
    char month[4] = {};
    char zone[4] = {};
    std::tm time{};
    int consumed = 0;
    // %n stores how many characters were read and is not counted among the 7 fields; comparing it
    // with the size refuses text that goes on after GMT.
    if (std::sscanf(plain.c_str(), "%3s %d %d:%d:%d %d %3s%n", month, &time.tm_mday, &time.tm_hour,
                    &time.tm_min, &time.tm_sec, &time.tm_year, zone, &consumed) != 7 ||
        static_cast<std::size_t>(consumed) != plain.size() || std::strcmp(zone, "GMT") != 0) {
        return std::nullopt;
    }
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Stays -1 when no month name matches, which the range check below refuses.
    time.tm_mon = -1;
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (std::strcmp(month, kMonths[i]) == 0) time.tm_mon = static_cast<int>(i);
    }
    if (time.tm_mon < 0 || time.tm_mday < 1 || time.tm_mday > 31 || time.tm_hour < 0 ||
        time.tm_hour > 23 || time.tm_min < 0 || time.tm_min > 59 || time.tm_sec < 0 ||
        time.tm_sec > 60 || time.tm_year < 0 || time.tm_year > 9999) {
        return std::nullopt;
    }
    // A day past the month's end counts on into the next month, as timegm counts it.
    namespace chrono = std::chrono;
    // tm_year holds the year as written (2036, not 136), and tm_mon counts from 0, hence the + 1.
    const chrono::sys_days day = chrono::year(time.tm_year) /
                                 chrono::month(static_cast<unsigned>(time.tm_mon + 1)) /
                                 chrono::day(static_cast<unsigned>(time.tm_mday));
    const chrono::sys_seconds moment = day + chrono::hours(time.tm_hour) +
                                       chrono::minutes(time.tm_min) + chrono::seconds(time.tm_sec);
    return static_cast<std::time_t>(moment.time_since_epoch().count());
}

std::string Iso8601(std::time_t time) {
    using namespace std::chrono;
    const sys_seconds moment{seconds(time)};
    // floor rounds down before 1970 too: -1 gives 1969-12-31 and 23:59:59, where truncation would
    // leave a negative time of day.
    const sys_days day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss clock(moment - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace zyld::host
