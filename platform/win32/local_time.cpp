/*
 * Turns a moment into the local calendar date, or nothing if the conversion fails.
 */
#include "platform/local_time.h"

namespace zyld::platform {

std::optional<LocalDate> LocalDateOf(std::time_t moment) {
    std::tm local{};
    if (localtime_s(&local, &moment) != 0) return std::nullopt;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace zyld::platform
