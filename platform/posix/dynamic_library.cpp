/*
 * Asks the dynamic loader where this code's own module lies, and opens other libraries by path.
 * LoadModuleSymbol leaves its module in the process for good, while a LoadedLibrary closes its
 * handle when destroyed, so a pointer got from Symbol must not outlive the object it came from.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "platform/text.h"

namespace zyld::platform {

std::optional<WString> OwnModuleFolder() {
    Dl_info info{};
    // The address of a function in this module makes dladdr name the module itself, whether that
    // is the program or a shared library.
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

std::optional<LoadedLibrary> LoadedLibrary::Load(const WString& path, std::string& error) {
    void* handle = ::dlopen(ToNarrow(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = ::dlerror();
        // dlerror may return null, from which a std::string must not be built.
        error = message != nullptr ? message : "unknown loader error";
        return std::nullopt;
    }
    return LoadedLibrary(handle);
}

LoadedLibrary::~LoadedLibrary() {
    if (m_handle != nullptr) ::dlclose(m_handle);
}

void* LoadedLibrary::Symbol(const char* name) const { return ::dlsym(m_handle, name); }

WString LoadedLibrary::File() const {
    link_map* map = nullptr;
    if (::dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
        map->l_name == nullptr) {
        return {};
    }
    char resolved[PATH_MAX];
    // Links are resolved to the real file; if that fails, the loader's own name for it is given.
    return FromNarrow(::realpath(map->l_name, resolved) != nullptr ? resolved : map->l_name);
}

}  // namespace zyld::platform
