#include "platform/registry.h"

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/posix/registry_export.h"
#include "platform/text.h"

namespace zyld::platform {
namespace {

// Without ZYLDSIGN_REGISTRY the machine's registry is the export file that the installation
// put in place (/etc/zyldsign/registry.reg for an installation in /usr).
constexpr const char* kDefaultRegistryFile = ZYLD_REGISTRY_FILE;

// An export of one key is a few hundred bytes; a whole hive exported is a few megabytes.
constexpr std::uint64_t kMaxRegistryFileBytes = 8 << 20;

WString RootName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

WString ExportFile() {
    return FromNarrow(GetEnvironmentVariable("ZYLDSIGN_REGISTRY").value_or(kDefaultRegistryFile));
}

}  // namespace

std::optional<WString> RegistryFile() { return ExportFile(); }

std::optional<RegistryValue> ReadRegistryValue(RegistryRoot root, WStringView keyPath,
                                               WStringView valueName) {
    const auto bytes = ReadWholeFile(ExportFile(), kMaxRegistryFileBytes);
    if (!bytes) return std::nullopt;
    const WString fullKey = RootName(root) + u"\\" + WString(keyPath);
    return posix::FindExportedValue(posix::DecodeExportFile(*bytes), fullKey, valueName);
}

}  // namespace zyld::platform
