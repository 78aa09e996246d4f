#include "platform/process.h"

namespace zyld::platform {

ChildEnvironment SystemChildEnvironment() {
    return {
        {"PATH", u"/usr/bin:/bin"},
        // Neither the tool nor its library sets a locale; a fixed one keeps the host's out of it.
        {"LC_ALL", u"C"},
    };
}

}  // namespace zyld::platform
