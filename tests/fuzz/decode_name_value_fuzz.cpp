// Feeds arbitrary bytes to DecodeNameValue: it must read only within its input and give text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/name_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    const zyld::WString text = zyld::DecodeNameValue(value);
    // Never more characters than bytes, and never a zero character inside.
    if (text.size() > size || text.find(u'\0') != zyld::WString::npos) __builtin_trap();
    return 0;
}
