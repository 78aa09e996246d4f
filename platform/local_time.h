#pragma once

#include <ctime>
#include <optional>

namespace zyld::platform {

// A day of the calendar, in the user's time zone.
struct LocalDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
};

// The day on which a moment falls in the user's time zone; nothing when the system cannot say.
std::optional<LocalDate> LocalDateOf(std::time_t moment);

}  // namespace zyld::platform
