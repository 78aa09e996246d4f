/* The signature settings record that a host passes to ZYLDSIGN. Usable from C and C++. */
#ifndef ZYLDSIGN_SETTINGS_RECORD_H
#define ZYLDSIGN_SETTINGS_RECORD_H

#include <stdint.h>

#include "zyldsign/exports.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Bit of dwFlags: the signature image is visible on the page. Every other bit is the host's. */
#define SSF_VISIBLE 0x02000000u

/* Field widths in characters, terminator included. */
#define ZYLD_PATH_CHARS 260
#define ZYLD_TEXT_CHARS 128

/* Owned by the host; the module reads and writes these 1832 bytes and nothing beyond them.
 * Texts are UTF-16, NUL-terminated inside their field. Positions are in points (1/72 inch)
 * from the page's top-left corner, y downward; the size is percent of the bitmap's natural
 * size (one pixel is one point at 100). */
typedef struct SignatureSettings {
    uint32_t dwFlags;
    ZYLD_WCHAR szDigitalID[ZYLD_PATH_CHARS]; /* full path of the chosen digital ID file */
    ZYLD_WCHAR szContact[ZYLD_TEXT_CHARS];
    ZYLD_WCHAR szLocation[ZYLD_TEXT_CHARS];
    ZYLD_WCHAR szReason[ZYLD_TEXT_CHARS];
    int32_t nImageSize; /* 20 to 100 */
    double dImageX;
    double dImageY;
    ZYLD_WCHAR szImageFile[ZYLD_PATH_CHARS]; /* full path of the signature bitmap (.bmp) */
} SignatureSettings;

#ifdef __cplusplus
}

#include <cstddef>

static_assert(sizeof(SignatureSettings) == 1832);
static_assert(offsetof(SignatureSettings, dwFlags) == 0);
static_assert(offsetof(SignatureSettings, szDigitalID) == 4);
static_assert(offsetof(SignatureSettings, szContact) == 524);
static_assert(offsetof(SignatureSettings, szLocation) == 780);
static_assert(offsetof(SignatureSettings, szReason) == 1036);
static_assert(offsetof(SignatureSettings, nImageSize) == 1292);
static_assert(offsetof(SignatureSettings, dImageX) == 1296);
static_assert(offsetof(SignatureSettings, dImageY) == 1304);
static_assert(offsetof(SignatureSettings, szImageFile) == 1312);
#else
#include <stddef.h>

_Static_assert(sizeof(SignatureSettings) == 1832, "the host's record is 1832 bytes");
_Static_assert(offsetof(SignatureSettings, szDigitalID) == 4, "record offset");
_Static_assert(offsetof(SignatureSettings, szContact) == 524, "record offset");
_Static_assert(offsetof(SignatureSettings, szLocation) == 780, "record offset");
_Static_assert(offsetof(SignatureSettings, szReason) == 1036, "record offset");
_Static_assert(offsetof(SignatureSettings, nImageSize) == 1292, "record offset");
_Static_assert(offsetof(SignatureSettings, dImageX) == 1296, "record offset");
_Static_assert(offsetof(SignatureSettings, dImageY) == 1304, "record offset");
_Static_assert(offsetof(SignatureSettings, szImageFile) == 1312, "record offset");
#endif

#endif /* ZYLDSIGN_SETTINGS_RECORD_H */
