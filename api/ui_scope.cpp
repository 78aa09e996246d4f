/*
 * Installs the Qt backend for one call if none is present; the name and icon sources stay set
 * afterwards.
 */
#include "api/ui_scope.h"

#include "api/app.h"
#include "ui/kit/module_context.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/qt_backend.h"
#include "ui/text/resource_lookup.h"

namespace zyld::api {

UiScope::UiScope() : m_previous(kit::CurrentBackend()) {
    kit::SetApplicationNameSource([] { return TheApp().AppName(); });
    kit::SetIconSource(text::LoadIconResource);
    // If EnsureApplication fails, the backend stays null and CanShowWindows returns false.
    if (m_previous == nullptr && kit::qt::EnsureApplication()) {
        kit::SetBackend(&kit::qt::QtBackend::Instance());
    }
}

UiScope::~UiScope() { kit::SetBackend(m_previous); }

}  // namespace zyld::api
