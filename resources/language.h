#pragma once

#include <array>
#include <cstdint>

namespace zyld::resources {

// The languages the resources exist in, by their Windows language identifiers. English (United
// States) is the complete set the others fall back to.
enum class Language : std::uint16_t {
    English = 1033,
    German = 1031,
    Japanese = 1041,
    Russian = 1049,
};

inline constexpr std::array<Language, 4> kLanguages{Language::English, Language::German,
                                                    Language::Japanese, Language::Russian};

}  // namespace zyld::resources
