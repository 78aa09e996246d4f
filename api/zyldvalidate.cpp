#include "api/frame.h"
#include "tool/open_ssl.h"
#include "zyldsign/exports.h"

using zyld::api::IsMissing;
using zyld::api::OwnedPath;
using zyld::api::OwnedText;

extern "C" int32_t ZYLDVALIDATE(const ZYLD_WCHAR* idPath, const ZYLD_WCHAR* password) {
    constexpr int32_t kNoIdPath = -2;
    constexpr int32_t kNoPassword = -1;
    constexpr int32_t kException = -3;
    return zyld::api::RunInFrame(kException, [&]() -> int32_t {
        if (IsMissing(idPath)) return kNoIdPath;
        if (IsMissing(password)) return kNoPassword;
        zyld::COpenSsl openSsl;
        return openSsl.CheckPassword(OwnedPath(idPath), OwnedText(password)) != 0 ? 1 : 0;
    });
}
