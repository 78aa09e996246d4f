/*
 * Draws random names for the module's own files and tests other names for the same form; both
 * sides share the prefix, suffix and digit limit, so a name made here is also recognised here.
 */
#include "platform/durable/owned_names.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace zyld::platform {
namespace {

constexpr std::string_view kSuffix = ".tmp";
// A 32-bit number needs at most eight hexadecimal digits: 0xFFFFFFFF gives FFFFFFFF.
constexpr std::size_t kMostDigits = 8;

// Each thread draws from its own device, so concurrent calls share no generator; a zero is drawn
// again.
std::uint32_t NonZeroRandom() {
    static thread_local std::random_device source;
    std::uint32_t number = 0;
    while (number == 0) number = source();
    return number;
}

template <typename Char>
bool IsUpperHexDigit(Char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

template <typename Char>
bool HasOwnedForm(std::basic_string_view<Char> name) {
    const std::size_t fixed = kOwnedPrefix.size() + kSuffix.size();
    // Lets 8 to 15 characters through (3 + 4 fixed, 1 to 8 digits), which also keeps the indexing
    // below in bounds.
    if (name.size() <= fixed || name.size() > fixed + kMostDigits) return false;
    for (std::size_t i = 0; i < kOwnedPrefix.size(); ++i) {
        if (name[i] != static_cast<Char>(kOwnedPrefix[i])) return false;
    }
    for (std::size_t i = 0; i < kSuffix.size(); ++i) {
        if (name[name.size() - kSuffix.size() + i] != static_cast<Char>(kSuffix[i])) return false;
    }
    for (std::size_t i = kOwnedPrefix.size(); i < name.size() - kSuffix.size(); ++i) {
        if (!IsUpperHexDigit(name[i])) return false;
    }
    return true;
}

}  // namespace

std::string RandomOwnedName() {
    char hex[kMostDigits + 1];
    std::snprintf(hex, sizeof hex, "%X", NonZeroRandom());
    return std::string(kOwnedPrefix) + hex + std::string(kSuffix);
}

bool IsOwnedName(std::string_view name) { return HasOwnedForm(name); }

bool IsOwnedName(WStringView name) { return HasOwnedForm(name); }

}  // namespace zyld::platform
