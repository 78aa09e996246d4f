#include "ui/text/load_string.h"

#include "ui/text/string_ids.h"

namespace zyld::text {

std::optional<WString> LoadString(std::uint32_t id) {
    if (id == kIdsAppTitle) return WString(u"ZYL Digital Signature");
    return std::nullopt;
}

}  // namespace zyld::text
