#pragma once

#include "platform/wide_string.h"

namespace zyld::api {

// The module's one application object. Its name is the caption of every message box the module
// shows: the module's title until a host's title replaces it, for the rest of the process.
class CDigitalID2App {
public:
    void SetAppName(const WChar* name);
    const WString& AppName();

private:
    WString m_appName;
    bool m_nameSet = false;
};

CDigitalID2App& TheApp();

}  // namespace zyld::api
