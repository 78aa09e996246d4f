/*
 * Keeps the one application name of the process, read from the module's string resources at first
 * use unless a name was set before.
 */
#include "api/app.h"

#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::api {

void CDigitalID2App::SetAppName(const WChar* name) {
    m_appName = name == nullptr ? WString() : WString(name);
    // Set for an empty name too, so a failed lookup isn't repeated.
    m_nameSet = true;
}

const WString& CDigitalID2App::AppName() {
    if (!m_nameSet) SetAppName(text::LoadString(text::kIdsAppTitle).value_or(WString()).c_str());
    return m_appName;
}

CDigitalID2App& TheApp() {
    static CDigitalID2App app;
    return app;
}

}  // namespace zyld::api
