// Feeds arbitrary bytes to the reading of the registry stand-in file, as the module reads it:
// decoded (UTF-16LE with its mark, else UTF-8), then searched for the host's two values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/posix/registry_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zyld::platform::posix::DecodeExportFile;
    using zyld::platform::posix::FindExportedValue;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zyld::WString text = DecodeExportFile(bytes);
    // Every byte gives at most one unit of text.
    if (text.size() > size) __builtin_trap();
    constexpr zyld::WStringView kKey = u"HKEY_LOCAL_MACHINE\\Software\\ZYL Technologies\\Ostrafel7";
    for (const zyld::WStringView name : {u"ProgramPath32", u"ProgramPath"}) {
        if (const auto value = FindExportedValue(text, kKey, name)) {
            // A value's text comes from the file: never longer than the file's text.
            if (value->text.size() > text.size()) __builtin_trap();
        }
    }
    return 0;
}
