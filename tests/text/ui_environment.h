#pragma once

#include "tests/support/sandbox.h"

namespace zyld::test {

// The variables that choose the user-interface language, in the order they are asked.
inline constexpr const char* kLanguageVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Leaves the sandbox with only LANG set, to this locale.
inline void UseLocale(Sandbox& sandbox, const char* locale) {
    for (const char* name : kLanguageVariables) sandbox.UnsetEnv(name);
    sandbox.SetEnv("LANG", locale);
}

}  // namespace zyld::test
