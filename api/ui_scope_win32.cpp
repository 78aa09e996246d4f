#include "api/app.h"
#include "api/ui_scope.h"
#include "ui/kit/module_context.h"
#include "ui/kit/win32/win32_backend.h"
#include "ui/text/resource_lookup.h"

namespace zyld::api {

// Native windows of the system, unless a backend is installed already (a test's scripted user).
UiScope::UiScope() : m_previous(kit::CurrentBackend()) {
    kit::SetApplicationNameSource([] { return TheApp().AppName(); });
    kit::SetIconSource(text::LoadIconResource);
    if (m_previous == nullptr) kit::SetBackend(&kit::win32::Win32Backend::Instance());
}

UiScope::~UiScope() { kit::SetBackend(m_previous); }

}  // namespace zyld::api
