#include "api/frame.h"

#include "platform/paths.h"

namespace zyld::api {

WString OwnedPath(const WChar* path) { return platform::AbsolutePath(OwnedText(path)); }

}  // namespace zyld::api
