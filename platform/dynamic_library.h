#pragma once

#include <optional>
#include <string>

#include "platform/wide_string.h"

namespace zyld::platform {

// The folder of the module file (shared library or program) that holds this code, without a
// trailing separator; nothing when the loader cannot tell.
std::optional<WString> OwnModuleFolder();

// Loads the module file and returns the address of one of its symbols; nothing when either
// cannot be had (the file or a library it needs is missing, or it lacks the symbol). A module
// loaded here stays loaded for the life of the process.
void* LoadModuleSymbol(const WString& path, const char* symbol);

// A library loaded the way a host program loads one (dlopen, LoadLibraryW), unloaded when this
// object goes.
class LoadedLibrary {
public:
    // Nothing, with the loader's own message in error, when the file or a library it needs
    // cannot be loaded.
    static std::optional<LoadedLibrary> Load(const WString& path, std::string& error);

    LoadedLibrary(LoadedLibrary&& other) noexcept : m_handle(other.m_handle) {
        other.m_handle = nullptr;
    }
    LoadedLibrary& operator=(LoadedLibrary&&) = delete;
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    ~LoadedLibrary();

    // The address of an exported function or variable; null when the library has none of
    // that name.
    void* Symbol(const char* name) const;

    // The file that was loaded, links resolved; empty when the loader cannot tell.
    WString File() const;

private:
    explicit LoadedLibrary(void* handle) : m_handle(handle) {}

    void* m_handle;
};

}  // namespace zyld::platform
