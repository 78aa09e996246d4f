#pragma once

#include "platform/wide_string.h"

namespace zyld {

// Folder names shared by the tool's workspace and the digital ID store.
inline constexpr WStringView kMakerFolderName = u"ZYL Technologies";
inline constexpr WStringView kProductName = u"Ostrafel7";
inline constexpr WStringView kStoreFolderName = u"DigitalID";
inline constexpr WStringView kToolSubfolderName = u"Security";
// The sub-folder that holds the certificates of the digital IDs beside it.
inline constexpr WStringView kCertsFolderName = u"Certs";

}  // namespace zyld
