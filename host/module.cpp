#include "host/module.h"

#include <stdexcept>

#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/running_program.h"
#include "platform/text.h"

namespace zyld::host {
namespace {

// The module's file seen from this program's folder, the same in the build tree and in an
// installation (such as ../lib/x86_64-linux-gnu/libzyldsign.so.0, or zyldsign.dll beside it).
constexpr const char* kModuleFromProgram = ZYLD_MODULE_FROM_PROGRAM;

WString LibraryPath() {
    if (auto path = platform::GetEnvironmentPath("ZYLDSIGN_LIBRARY")) return std::move(*path);
    const WString fromProgram = platform::FromUtf8(kModuleFromProgram);
    auto folder = platform::ProgramFolder();
    // Without its own path the program leaves the module's file name to the loader's search.
    if (!folder) return platform::FileNameOf(fromProgram);
    platform::AppendSeparator(*folder);
    return *folder + fromProgram;
}

platform::LoadedLibrary LoadModuleLibrary() {
    std::string error;
    auto library = platform::LoadedLibrary::Load(LibraryPath(), error);
    if (!library) throw std::runtime_error(error);
    return std::move(*library);
}

template <class Function>
Function Resolve(const platform::LoadedLibrary& library, const char* name) {
    void* symbol = library.Symbol(name);
    if (symbol == nullptr) {
        throw std::runtime_error(platform::ToUtf8(library.File()) + " has no export " + name);
    }
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

Module::Module() : m_library(LoadModuleLibrary()) {
    sign = Resolve<decltype(sign)>(m_library, "ZYLDSIGN");
    create = Resolve<decltype(create)>(m_library, "ZYLDCREATE");
    validate = Resolve<decltype(validate)>(m_library, "ZYLDVALIDATE");
    exportCertificate = Resolve<decltype(exportCertificate)>(m_library, "ZYLDEXPORT");
}

}  // namespace zyld::host
