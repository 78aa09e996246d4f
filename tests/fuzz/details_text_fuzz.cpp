// Feeds arbitrary text to the reading of the tool's certificate text, line by line and whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/details_text.h"
#include "store/name_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto value = zyld::CommonNameValue(text)) {
        // The value is the line's own text, with escaped characters spelled in hexadecimal.
        if (value->size() > 3 * size) __builtin_trap();
        zyld::DecodeNameValue(*value);
    }
    zyld::WString subject = u"subject";
    zyld::WString issuer = u"issuer";
    zyld::WString expires = u"expires";
    zyld::ParseCertificateText(text, subject, issuer, expires);
    return 0;
}
