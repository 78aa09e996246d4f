#include "platform/dynamic_library.h"

#include "platform/paths.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

std::optional<WString> OwnModuleFolder() {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&OwnModuleFolder), &module)) {
        return std::nullopt;
    }
    wchar_t path[MAX_PATH * 4];
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4) return std::nullopt;
    return FolderOf(win32::FromWide(path, length));
}

// The libraries the module needs are looked for beside it first, never in the current folder.
void* LoadModuleSymbol(const WString& path, const char* symbol) {
    // Never freed: what the module starts lives on.
    const HMODULE module =
        ::LoadLibraryExW(win32::Wide(path), nullptr,
                         LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(module, symbol));
}

}  // namespace zyld::platform
