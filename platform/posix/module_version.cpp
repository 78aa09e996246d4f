/*
 * Takes a library's version from its file name: "libx.so.1.2" gives "1.2", and "libx.so" gives
 * nullopt.
 */
#include "platform/module_version.h"

#include "platform/paths.h"
#include "platform/text.h"

namespace zyld::platform {

std::optional<std::string> ModuleVersion(const WString& file) {
    const std::string name = ToNarrow(FileNameOf(file));
    const auto suffix = name.find(".so.");
    if (suffix == std::string::npos) return std::nullopt;
    return name.substr(suffix + 4);
}

}  // namespace zyld::platform
