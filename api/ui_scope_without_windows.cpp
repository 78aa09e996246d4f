#include "api/app.h"
#include "api/ui_scope.h"
#include "ui/kit/module_context.h"
#include "ui/text/icons.h"

namespace zyld::api {

// This build has no toolkit backend of its own: a call shows windows only through a backend
// that is installed already (a test's scripted user), and is otherwise told that none can be
// shown.
UiScope::UiScope() : m_previous(kit::CurrentBackend()) {
    kit::SetApplicationNameSource([] { return TheApp().AppName(); });
    kit::SetIconSource(text::LoadIconResource);
}

UiScope::~UiScope() { kit::SetBackend(m_previous); }

}  // namespace zyld::api
