/*
 * Converts between UTF-8 and the host's string type through WString, copying unit by unit without
 * re-encoding.
 */
#include "tests/support/host_text.h"

#include "platform/text.h"

namespace zyld::test {

HostString H(const std::string& utf8) {
    const WString text = platform::FromUtf8(utf8);
    return HostString(text.begin(), text.end());
}

std::string HostUtf8(const HostString& text) {
    return platform::ToUtf8(WString(text.begin(), text.end()));
}

}  // namespace zyld::test
