/*
 * Creates a self-signed digital ID from the host's arguments, which are copied inside the frame so
 * that an exception during copying also becomes ZYLDCREATE_ERROR.
 */
#include "api/frame.h"
#include "tool/open_ssl.h"
#include "zyldsign/exports.h"

using zyld::api::IsMissing;
using zyld::api::OwnedPath;
using zyld::api::OwnedSecret;
using zyld::api::OwnedText;

extern "C" int32_t ZYLD_CALL ZYLDCREATE(const ZYLD_WCHAR* path, const ZYLD_WCHAR* password,
                                        const ZYLD_WCHAR* commonName, const ZYLD_WCHAR* country,
                                        const ZYLD_WCHAR* organization, const ZYLD_WCHAR* orgUnit,
                                        const ZYLD_WCHAR* email, int32_t keyStrength,
                                        uint32_t usage) {
    return zyld::api::RunInFrame(ZYLDCREATE_ERROR, [&]() -> int32_t {
        // An empty password is refused just like a null one.
        if (IsMissing(path) || IsMissing(password)) return ZYLDCREATE_FAILED;
        zyld::COpenSsl openSsl;
        // Any keyStrength but 1 counts as false, and usage is cut to its low three bits: 12
        // becomes 4.
        const int code = openSsl.CreateSelfSignedID(OwnedPath(path), OwnedSecret(password),
                                                    OwnedText(commonName), OwnedText(country),
                                                    OwnedText(organization), OwnedText(orgUnit),
                                                    OwnedText(email), keyStrength == 1, usage & 7U);
        // Every nonzero code is folded into ZYLDCREATE_FAILED, so its value is lost to the host.
        return code == 0 ? ZYLDCREATE_OK : ZYLDCREATE_FAILED;
    });
}
