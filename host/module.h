#pragma once

#include "platform/dynamic_library.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld::host {

// The module, loaded at run time as any host loads it.
class Module {
public:
    // Loads ZYLDSIGN_LIBRARY when set, else the module of this program's installation. Throws
    // std::runtime_error with the loader's message when it cannot.
    Module();

    // The module's file, its links resolved; empty when the loader cannot tell.
    WString File() const { return m_library.File(); }

    ZYLDSIGN_FUNCTION sign;
    ZYLDCREATE_FUNCTION create;
    ZYLDVALIDATE_FUNCTION validate;
    ZYLDEXPORT_FUNCTION exportCertificate;

private:
    platform::LoadedLibrary m_library;
};

}  // namespace zyld::host
