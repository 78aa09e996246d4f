#include "host/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace zyld::host {
namespace {

std::string LibraryPath() {
    if (const char* path = std::getenv("ZYLDSIGN_LIBRARY")) return path;
    // The module's file seen from this program's folder, the same in the build tree and in an
    // installation (such as ../lib/x86_64-linux-gnu/libzyldsign.so.0).
    const std::string fromProgram = ZYLD_MODULE_FROM_PROGRAM;
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // Without its own path the program leaves the module's file name to the loader's search.
    if (length <= 0) return fromProgram.substr(fromProgram.rfind('/') + 1);
    std::string folder(self, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    return folder + fromProgram;
}

std::string LoaderError() {
    const char* message = ::dlerror();
    return message != nullptr ? message : "unknown loader error";
}

template <class Function>
Function Resolve(void* handle, const char* name) {
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) throw std::runtime_error(LoaderError());
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

Module::Module() : m_handle(::dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (m_handle == nullptr) throw std::runtime_error(LoaderError());
    try {
        sign = Resolve<decltype(sign)>(m_handle, "ZYLDSIGN");
        create = Resolve<decltype(create)>(m_handle, "ZYLDCREATE");
        validate = Resolve<decltype(validate)>(m_handle, "ZYLDVALIDATE");
        exportCertificate = Resolve<decltype(exportCertificate)>(m_handle, "ZYLDEXPORT");
    } catch (...) {
        ::dlclose(m_handle);
        throw;
    }
}

Module::~Module() { ::dlclose(m_handle); }

std::string Module::File() const {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(create), &info) == 0 || info.dli_fname == nullptr) {
        return "unknown";
    }
    char resolved[PATH_MAX];
    return ::realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
}

}  // namespace zyld::host
