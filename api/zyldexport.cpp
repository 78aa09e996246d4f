/*
 * Writes a digital ID's certificate to a file, after checking that both paths and the password are
 * given.
 */
#include "api/frame.h"
#include "tool/open_ssl.h"
#include "zyldsign/exports.h"

using zyld::api::IsMissing;
using zyld::api::OwnedPath;
using zyld::api::OwnedSecret;

extern "C" int32_t ZYLD_CALL ZYLDEXPORT(const ZYLD_WCHAR* certPath, const ZYLD_WCHAR* idPath,
                                        const ZYLD_WCHAR* password) {
    return zyld::api::RunInFrame(ZYLDEXPORT_ERROR, [&]() -> int32_t {
        // Each missing argument has a code of its own; the first one found is returned.
        if (IsMissing(certPath)) return ZYLDEXPORT_NO_CERT_PATH;
        if (IsMissing(idPath)) return ZYLDEXPORT_NO_ID_PATH;
        if (IsMissing(password)) return ZYLDEXPORT_NO_PASSWORD;
        zyld::COpenSsl openSsl;
        // Nonzero means the certificate was written, the opposite of CreateSelfSignedID's
        // convention.
        return openSsl.ExtractCertificate(OwnedPath(certPath), OwnedPath(idPath),
                                          OwnedSecret(password)) != 0
                   ? ZYLDEXPORT_WRITTEN
                   : ZYLDEXPORT_NOT_WRITTEN;
    });
}
