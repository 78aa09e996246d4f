#pragma once

#include <cstdint>

namespace zyld::platform {

// Windows language identifiers of the languages the module's resources exist in.
inline constexpr std::uint16_t kLangEnglishUs = 1033;
inline constexpr std::uint16_t kLangGerman = 1031;
inline constexpr std::uint16_t kLangJapanese = 1041;
inline constexpr std::uint16_t kLangRussian = 1049;

// The user-interface language of the calling thread as a Windows language identifier. On POSIX
// the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not empty decides: German,
// Japanese, Russian or English by the language part of the locale name ("de_DE.UTF-8" is German;
// "C" and "POSIX" are English), English for any other language. LANGUAGE is a colon-separated
// list of preferences: its first entry in one of the four languages wins.
std::uint16_t UserInterfaceLanguage();

}  // namespace zyld::platform
