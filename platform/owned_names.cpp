/*
 * Makes and recognises the names of the module's files; both sides share one suffix and digit
 * form, so a name made here passes the check for the same prefix.
 */
#include "platform/owned_names.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace zyld::platform {
namespace {

constexpr std::string_view kSuffix = ".tmp";

std::uint32_t NonZeroRandom() {
    static thread_local std::random_device source;
    std::uint32_t number = 0;
    while (number == 0) number = source();
    return number;
}

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string RandomOwnedName(std::string_view prefix) {
    // Room for the eight digits of a 32-bit number and the terminating null; 255 gives "FF",
    // without leading zeros.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X", NonZeroRandom());
    return std::string(prefix) + hex + std::string(kSuffix);
}

bool IsOwnedName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return false;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    // Eight is the most "%X" gives for 32 bits.
    if (digits.empty() || digits.size() > 8) return false;
    for (const char c : digits) {
        if (!IsUpperHexDigit(c)) return false;
    }
    return true;
}

}  // namespace zyld::platform
