/* The exports of the zyldsign digital-signature module. Usable from C and C++. */
#ifndef ZYLDSIGN_EXPORTS_H
#define ZYLDSIGN_EXPORTS_H

#include <stdint.h>

#include "zyldsign/version.h"

#if defined(_WIN32)
typedef wchar_t ZYLD_WCHAR;
#if defined(ZYLD_BUILDING_MODULE)
#define ZYLD_EXPORT __declspec(dllexport)
#else
#define ZYLD_EXPORT __declspec(dllimport)
#endif
#else
#if defined(__cplusplus)
typedef char16_t ZYLD_WCHAR;
#else
#include <uchar.h>
typedef char16_t ZYLD_WCHAR;
#endif
#define ZYLD_EXPORT __attribute__((visibility("default")))
#endif

/* The calling convention of the exports: on 32-bit Windows (x86) __stdcall, the convention of
 * exported Windows DLL functions (WINAPI), the callee taking its arguments off the stack; the
 * names stay undecorated (ZYLDSIGN, not _ZYLDSIGN@28), by name and by ordinal. On 64-bit
 * Windows and elsewhere the platform's one C convention. A host that calls through a pointer
 * from GetProcAddress or dlsym declares it with ZYLD_CALL, or uses the pointer types below. */
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
#define ZYLD_CALL __stdcall
#else
#define ZYLD_CALL
#endif

/* A string literal of ZYLD_WCHAR: ZYLD_TEXT("Jane") is L"Jane" on Windows, u"Jane" elsewhere. */
#if defined(_WIN32)
#define ZYLD_TEXT(literal) L##literal
#else
#define ZYLD_TEXT(literal) u##literal
#endif

#ifdef __cplusplus
extern "C" {
#endif

struct SignatureSettings;

/* Shows the signature settings dialog over the host's record (zyldsign/settings_record.h).
 * nMode 1: sign now - OK needs a digital ID, asks for its password, checks it, writes the record
 * and hands the password back in pszOut (nOutLen characters, always NUL-terminated: a buffer of
 * ZYLDSIGN_MAX_PASSWORD + 1 holds every password the dialog accepts); 2: settings -
 * OK writes the record, with or without a digital ID; other positive values: as 2 but OK needs a
 * digital ID; zero or negative: view only - OK writes nothing. The page size is in tenths of a
 * millimetre, both at least 1; pszTitle names the host (caption and message boxes).
 * On Linux the dialogs and their toolkit are loaded at the first call and kept, so that a host
 * that never calls ZYLDSIGN never loads them; zyldsign.dll holds its native dialogs itself.
 * Threads: on Linux the dialogs run only on the thread that owns the windows - the thread of
 * the host's QApplication, or, when the host has none (the module then makes one and keeps it),
 * the process's main thread. A call from any other thread returns -1 at once and makes nothing,
 * so a later call from the right thread works. On Windows the dialogs run on the calling thread.
 * A dialog never opens larger than the screen's work area: it shrinks to fit and scrolls.
 * Returns 0 when closed with OK; -1 when closed any other way, or no window could be shown (no
 * display, or the dialogs or their toolkit cannot be loaded); -2 when pSettings or pszTitle is
 * missing, the page has no size, or on an unexpected error. */
#define ZYLDSIGN_OK 0
#define ZYLDSIGN_NOT_CONFIRMED (-1) /* closed without OK, or no window could be shown */
#define ZYLDSIGN_REFUSED (-2)       /* a missing argument, or an unexpected error */
/* The longest password, in UTF-16 units, that the password prompt takes: every password that
 * the certificate tool can read, so that any digital ID it made can be opened. */
#define ZYLDSIGN_MAX_PASSWORD 1023
ZYLD_EXPORT int32_t ZYLD_CALL ZYLDSIGN(int32_t nMode, int32_t nPageWidth, int32_t nPageHeight,
                                       const ZYLD_WCHAR* pszTitle,
                                       struct SignatureSettings* pSettings, ZYLD_WCHAR* pszOut,
                                       uint32_t nOutLen);

/* Key usage bits of ZYLDCREATE; none of them set gives all three. */
#define ZYLD_USAGE_DIGITAL_SIGNATURE 1u
#define ZYLD_USAGE_KEY_ENCIPHERMENT 2u
#define ZYLD_USAGE_NON_REPUDIATION 4u

/* Creates a self-signed digital ID (a password-protected PKCS#12 file) at path.
 * keyStrength 1 gives a 2048-bit RSA key, any other value 1024 bits.
 * Returns 0 when created; -1 when path or password is null or empty or the creation failed;
 * -2 on an unexpected error. A failure leaves whatever stood at path as it was. */
#define ZYLDCREATE_OK 0
#define ZYLDCREATE_FAILED (-1) /* a missing path or password, or the creation failed */
#define ZYLDCREATE_ERROR (-2)  /* an unexpected error */
ZYLD_EXPORT int32_t ZYLD_CALL ZYLDCREATE(const ZYLD_WCHAR* path, const ZYLD_WCHAR* password,
                                         const ZYLD_WCHAR* commonName, const ZYLD_WCHAR* country,
                                         const ZYLD_WCHAR* organization, const ZYLD_WCHAR* orgUnit,
                                         const ZYLD_WCHAR* email, int32_t keyStrength,
                                         uint32_t usage);

/* Returns 1 when the password opens the digital ID at idPath, else 0; -2 when idPath is null
 * or empty, -1 when password is; -3 on an unexpected error. */
#define ZYLDVALIDATE_OPENS 1
#define ZYLDVALIDATE_REFUSED 0 /* a wrong password, an unreadable file or no tool */
#define ZYLDVALIDATE_NO_PASSWORD (-1)
#define ZYLDVALIDATE_NO_ID_PATH (-2)
#define ZYLDVALIDATE_ERROR (-3) /* an unexpected error */
ZYLD_EXPORT int32_t ZYLD_CALL ZYLDVALIDATE(const ZYLD_WCHAR* idPath, const ZYLD_WCHAR* password);

/* Writes the certificate of the digital ID at idPath to certPath in DER form. Returns 1 when
 * written, else 0 (certPath untouched); -3 when certPath is null or empty, -2 when idPath is,
 * -1 when password is; -3 on an unexpected error. */
#define ZYLDEXPORT_WRITTEN 1
#define ZYLDEXPORT_NOT_WRITTEN 0 /* certPath is left as it was */
#define ZYLDEXPORT_NO_PASSWORD (-1)
#define ZYLDEXPORT_NO_ID_PATH (-2)
#define ZYLDEXPORT_NO_CERT_PATH (-3)
#define ZYLDEXPORT_ERROR (-3) /* an unexpected error: the same value as ZYLDEXPORT_NO_CERT_PATH */
ZYLD_EXPORT int32_t ZYLD_CALL ZYLDEXPORT(const ZYLD_WCHAR* certPath, const ZYLD_WCHAR* idPath,
                                         const ZYLD_WCHAR* password);

/* The exports as pointers, for hosts that look them up (GetProcAddress, dlsym). */
typedef int32_t(ZYLD_CALL* ZYLDSIGN_FUNCTION)(int32_t, int32_t, int32_t, const ZYLD_WCHAR*,
                                              struct SignatureSettings*, ZYLD_WCHAR*, uint32_t);
typedef int32_t(ZYLD_CALL* ZYLDCREATE_FUNCTION)(const ZYLD_WCHAR*, const ZYLD_WCHAR*,
                                                const ZYLD_WCHAR*, const ZYLD_WCHAR*,
                                                const ZYLD_WCHAR*, const ZYLD_WCHAR*,
                                                const ZYLD_WCHAR*, int32_t, uint32_t);
typedef int32_t(ZYLD_CALL* ZYLDVALIDATE_FUNCTION)(const ZYLD_WCHAR*, const ZYLD_WCHAR*);
typedef int32_t(ZYLD_CALL* ZYLDEXPORT_FUNCTION)(const ZYLD_WCHAR*, const ZYLD_WCHAR*,
                                                const ZYLD_WCHAR*);

#ifdef __cplusplus
}
#endif

#endif /* ZYLDSIGN_EXPORTS_H */
