/*
 * Keeps the two installed callbacks in function-local statics, made on first use, so installing
 * one does not depend on the initialisation order of other files.
 */
#include "ui/kit/module_context.h"

#include <utility>

namespace zyld::kit {
namespace {

ApplicationNameSource& NameSource() {
    static ApplicationNameSource source;
    return source;
}

IconSource& Icons() {
    static IconSource source;
    return source;
}

}  // namespace

void SetApplicationNameSource(ApplicationNameSource source) { NameSource() = std::move(source); }

void SetIconSource(IconSource source) { Icons() = std::move(source); }

// Calling an empty std::function throws, hence the test first.
WString ApplicationName() { return NameSource() ? NameSource()() : WString(); }

std::optional<Bitmap> LoadIcon(int iconId) { return Icons() ? Icons()(iconId) : std::nullopt; }

}  // namespace zyld::kit
