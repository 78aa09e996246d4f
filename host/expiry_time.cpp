#include "host/expiry_time.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace zyld::host {

std::optional<std::time_t> ParseToolTime(std::string_view text) {
    std::string plain(text);
    if (const auto dot = plain.find('.'); dot != std::string::npos) {
        const auto end = plain.find(' ', dot);
        if (end == std::string::npos) return std::nullopt;
        plain.erase(dot, end - dot);
    }
    char month[4] = {};
    char zone[4] = {};
    std::tm time{};
    int consumed = 0;
    if (std::sscanf(plain.c_str(), "%3s %d %d:%d:%d %d %3s%n", month, &time.tm_mday, &time.tm_hour,
                    &time.tm_min, &time.tm_sec, &time.tm_year, zone, &consumed) != 7 ||
        static_cast<std::size_t>(consumed) != plain.size() || std::strcmp(zone, "GMT") != 0) {
        return std::nullopt;
    }
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    time.tm_mon = -1;
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (std::strcmp(month, kMonths[i]) == 0) time.tm_mon = static_cast<int>(i);
    }
    if (time.tm_mon < 0 || time.tm_mday < 1 || time.tm_mday > 31 || time.tm_hour < 0 ||
        time.tm_hour > 23 || time.tm_min < 0 || time.tm_min > 59 || time.tm_sec < 0 ||
        time.tm_sec > 60 || time.tm_year < 0 || time.tm_year > 9999) {
        return std::nullopt;
    }
    time.tm_year -= 1900;
    return ::timegm(&time);
}

std::string Iso8601(std::time_t time) {
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace zyld::host
