#pragma once

#include <cstdint>

namespace zyld {

// The most the module reads of the files it is handed, by kind. Each is far beyond any real
// file of its kind, and small enough that a hostile file costs little.
// A digital ID (PKCS#12), a certificate, and the tool's text form of either.
inline constexpr std::uint64_t kMaxIdFileBytes = 1 << 20;
inline constexpr std::uint64_t kMaxCertificateBytes = 1 << 20;
inline constexpr std::uint64_t kMaxToolTextBytes = 1 << 20;

}  // namespace zyld
