#pragma once

#include "platform/wide_string.h"

namespace zyld::text {

// A name or path as a dialog or message shows it: every character that would steer the text
// rather than show is U+FFFD, the same characters the host program's table replaces: C0 and C1
// controls, the bidirectional controls (U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) and the
// line and paragraph separators (U+2028, U+2029). So a name cannot pass for another, nor a path
// show reordered.
WString AsShown(WStringView text);

}  // namespace zyld::text
