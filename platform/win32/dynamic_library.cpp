/*
 * Loads libraries, looks up their symbols and tells which file a module came from. A LoadedLibrary
 * holds its module until it is destroyed, so pointers from Symbol must not be used after that,
 * whereas LoadModuleSymbol keeps its module loaded for the life of the process. Failures come back
 * as an empty result or null; only Load also explains them in text.
 */
#include "platform/dynamic_library.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

constexpr DWORD kMaxModulePath = MAX_PATH * 4;

HMODULE AsModule(void* handle) { return static_cast<HMODULE>(handle); }

std::optional<WString> ModuleFile(HMODULE module) {
    wchar_t path[kMaxModulePath];
    const DWORD length = ::GetModuleFileNameW(module, path, kMaxModulePath);
    // A path that does not fit is cut off and the buffer's size returned, so a full buffer counts
    // as failure.
    if (length == 0 || length >= kMaxModulePath) return std::nullopt;
    return win32::FromWide(path, length);
}

// The system's text for an error code, without its line end.
std::string ErrorText(DWORD code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores the address of its own buffer in text, hence the
    // cast; that buffer has to go back through LocalFree.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    WString message = length > 0 ? win32::FromWide(text, length) : WString();
    ::LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' ||
                                message.back() == u' ' || message.back() == u'.')) {
        message.pop_back();
    }
    // The number stays in the message even when the system has text for it, since that text varies
    // with the language.
    const std::string number = "error " + std::to_string(code);
    return message.empty() ? number : ToUtf8(message) + " (" + number + ")";
}

}  // namespace

std::optional<WString> OwnModuleFolder() {
    HMODULE module = nullptr;
    // An address inside this very function finds the module that contains this code, which may be
    // a DLL and not the program. The reference count is left alone, so nothing has to be freed.
    if (!::GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&OwnModuleFolder), &module)) {
        return std::nullopt;
    }
    const auto file = ModuleFile(module);
    if (!file) return std::nullopt;
    return FolderOf(*file);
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

// A library that cannot be loaded is reported, never shown in a message box.
std::optional<LoadedLibrary> LoadedLibrary::Load(const WString& path, std::string& error) {
    DWORD previousMode = 0;
    const bool quiet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode) != 0;
    const HMODULE module = ::LoadLibraryW(win32::Wide(path));
    // Read straight after the load, because restoring the error mode below could overwrite it.
    const DWORD code = ::GetLastError();
    if (quiet) ::SetThreadErrorMode(previousMode, nullptr);
    if (module == nullptr) {
        error = ToUtf8(path) + ": " + ErrorText(code);
        return std::nullopt;
    }
    return LoadedLibrary(module);
}

LoadedLibrary::~LoadedLibrary() {
    if (m_handle != nullptr) ::FreeLibrary(AsModule(m_handle));
}

void* LoadedLibrary::Symbol(const char* name) const {
    return reinterpret_cast<void*>(::GetProcAddress(AsModule(m_handle), name));
}

// An empty string means that the path could not be had or was too long.
WString LoadedLibrary::File() const { return ModuleFile(AsModule(m_handle)).value_or(WString()); }

}  // namespace zyld::platform
