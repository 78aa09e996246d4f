#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/paths.h"
#include "platform/text.h"

namespace zyld::platform {

std::optional<WString> OwnModuleFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&OwnModuleFolder), &info) == 0 ||
        info.dli_fname == nullptr || *info.dli_fname == '\0') {
        return std::nullopt;
    }
    return FolderOf(AbsolutePath(FromNarrow(info.dli_fname)));
}

void* LoadModuleSymbol(const WString& path, const char* symbol) {
    // Never closed: what the module starts (a toolkit's application object) lives on.
    void* handle = ::dlopen(ToNarrow(path).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) return nullptr;
    return ::dlsym(handle, symbol);
}

}  // namespace zyld::platform
