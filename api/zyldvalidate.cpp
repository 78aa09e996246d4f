/*
 * Checks whether a password opens a digital ID and returns the answer as a result code.
 */
#include "api/frame.h"
#include "tool/open_ssl.h"
#include "zyldsign/exports.h"

using zyld::api::IsMissing;
using zyld::api::OwnedPath;
using zyld::api::OwnedSecret;

extern "C" int32_t ZYLD_CALL ZYLDVALIDATE(const ZYLD_WCHAR* idPath, const ZYLD_WCHAR* password) {
    return zyld::api::RunInFrame(ZYLDVALIDATE_ERROR, [&]() -> int32_t {
        if (IsMissing(idPath)) return ZYLDVALIDATE_NO_ID_PATH;
        if (IsMissing(password)) return ZYLDVALIDATE_NO_PASSWORD;
        zyld::COpenSsl openSsl;
        // ZYLDVALIDATE_REFUSED covers every zero result; an exception gives ZYLDVALIDATE_ERROR
        // instead.
        return openSsl.CheckPassword(OwnedPath(idPath), OwnedSecret(password)) != 0
                   ? ZYLDVALIDATE_OPENS
                   : ZYLDVALIDATE_REFUSED;
    });
}
