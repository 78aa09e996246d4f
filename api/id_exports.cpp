// The exports that work on one digital ID through the tool, without any dialog: ZYLDCREATE makes
// one, ZYLDEXPORT writes its certificate, ZYLDVALIDATE checks its password.
#include "api/frame.h"
#include "tool/open_ssl.h"
#include "zyldsign/exports.h"

using zyld::api::IsMissing;
using zyld::api::OwnedPath;
using zyld::api::OwnedSecret;
using zyld::api::OwnedText;

// Makes a self-signed digital ID at path. Only path and password are required; the other texts may
// be null and are then passed on as empty strings.
extern "C" int32_t ZYLD_CALL ZYLDCREATE(const ZYLD_WCHAR* path, const ZYLD_WCHAR* password,
                                        const ZYLD_WCHAR* commonName, const ZYLD_WCHAR* country,
                                        const ZYLD_WCHAR* organization, const ZYLD_WCHAR* orgUnit,
                                        const ZYLD_WCHAR* email, int32_t keyStrength,
                                        uint32_t usage) {
    return zyld::api::RunInFrame(ZYLDCREATE_ERROR, [&]() -> int32_t {
        // A missing argument gives the same code as a failed creation, so the host can't tell the
        // two apart; ZYLDCREATE_ERROR is returned only when something throws.
        if (IsMissing(path) || IsMissing(password)) return ZYLDCREATE_FAILED;
        zyld::COpenSsl openSsl;
        // Only a keyStrength of exactly 1 passes true; 0, 2 or a negative value passes false. The
        // mask keeps the three low bits of usage, so 9 arrives as 1 and higher bits are dropped
        // without an error.
        const int code = openSsl.CreateSelfSignedID(OwnedPath(path), OwnedSecret(password),
                                                    OwnedText(commonName), OwnedText(country),
                                                    OwnedText(organization), OwnedText(orgUnit),
                                                    OwnedText(email), keyStrength == 1, usage & 7U);
        // Zero means success here, while the calls in the two exports below report success as
        // nonzero.
        return code == 0 ? ZYLDCREATE_OK : ZYLDCREATE_FAILED;
    });
}

extern "C" int32_t ZYLD_CALL ZYLDEXPORT(const ZYLD_WCHAR* certPath, const ZYLD_WCHAR* idPath,
                                        const ZYLD_WCHAR* password) {
    return zyld::api::RunInFrame(ZYLDEXPORT_ERROR, [&]() -> int32_t {
        // Tested in argument order, and the first gap decides the code: with certPath and password
        // both null the host gets ZYLDEXPORT_NO_CERT_PATH.
        if (IsMissing(certPath)) return ZYLDEXPORT_NO_CERT_PATH;
        if (IsMissing(idPath)) return ZYLDEXPORT_NO_ID_PATH;
        if (IsMissing(password)) return ZYLDEXPORT_NO_PASSWORD;
        zyld::COpenSsl openSsl;
        return openSsl.ExtractCertificate(OwnedPath(certPath), OwnedPath(idPath),
                                          OwnedSecret(password)) != 0
                   ? ZYLDEXPORT_WRITTEN
                   : ZYLDEXPORT_NOT_WRITTEN;
    });
}

extern "C" int32_t ZYLD_CALL ZYLDVALIDATE(const ZYLD_WCHAR* idPath, const ZYLD_WCHAR* password) {
    return zyld::api::RunInFrame(ZYLDVALIDATE_ERROR, [&]() -> int32_t {
        // Both checks come before the tool object is made, so an incomplete call never reaches it.
        if (IsMissing(idPath)) return ZYLDVALIDATE_NO_ID_PATH;
        if (IsMissing(password)) return ZYLDVALIDATE_NO_PASSWORD;
        zyld::COpenSsl openSsl;
        return openSsl.CheckPassword(OwnedPath(idPath), OwnedSecret(password)) != 0
                   ? ZYLDVALIDATE_OPENS
                   : ZYLDVALIDATE_REFUSED;
    });
}
