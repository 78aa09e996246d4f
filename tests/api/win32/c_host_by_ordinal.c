/* A Windows host written in C, as hosts of the module are: it loads zyldsign.dll by name with
 * LoadLibraryW, finds the exports by their fixed ordinals and calls them with wchar_t text.
 * It registers its own installation (HKLM) with the tool given as its one argument; it runs in
 * a Wine prefix of its own, so the registry and the application-data folder are its own. */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

/* As a Windows host declares what it looks up: WINAPI, the exports' convention on x86. */
typedef int32_t(WINAPI* SignFn)(int32_t, int32_t, int32_t, const ZYLD_WCHAR*, SignatureSettings*,
                                ZYLD_WCHAR*, uint32_t);
typedef int32_t(WINAPI* CreateFn)(const ZYLD_WCHAR*, const ZYLD_WCHAR*, const ZYLD_WCHAR*,
                                  const ZYLD_WCHAR*, const ZYLD_WCHAR*, const ZYLD_WCHAR*,
                                  const ZYLD_WCHAR*, int32_t, uint32_t);
typedef int32_t(WINAPI* ValidateFn)(const ZYLD_WCHAR*, const ZYLD_WCHAR*);
typedef int32_t(WINAPI* ExportFn)(const ZYLD_WCHAR*, const ZYLD_WCHAR*, const ZYLD_WCHAR*);

static int failures = 0;

static void expect(const char* what, int32_t got, int32_t wanted) {
    if (got == wanted) return;
    fprintf(stderr, "%s: got %d, wanted %d\n", what, (int)got, (int)wanted);
    ++failures;
}

/* The export of that ordinal, which must be the export of that name. */
typedef void (*AnyFunction)(void);
static AnyFunction byOrdinal(HMODULE module, WORD ordinal, const char* name) {
    FARPROC function = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
    if (function == NULL || function != GetProcAddress(module, name)) {
        fprintf(stderr, "ordinal %u is not %s\n", ordinal, name);
        ++failures;
    }
    return (AnyFunction)function;
}

/* The host's installation: a folder whose Security sub-folder holds the tool. */
static int install(const wchar_t* tool, const wchar_t* folder) {
    wchar_t security[MAX_PATH];
    wchar_t program[MAX_PATH];
    HKEY key;
    swprintf(security, MAX_PATH, L"%ls\\Security", folder);
    swprintf(program, MAX_PATH, L"%ls\\openssl.exe", security);
    CreateDirectoryW(folder, NULL);
    CreateDirectoryW(security, NULL);
    if (!CopyFileW(tool, program, FALSE)) return 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\ZYL Technologies\\Ostrafel7", 0, NULL, 0,
                        KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS) {
        return 0;
    }
    RegSetValueExW(key, L"ProgramPath32", 0, REG_SZ, (const BYTE*)folder,
                   (DWORD)((wcslen(folder) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return 1;
}

static long fileSize(const wchar_t* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return -1;
    return (long)data.nFileSizeLow;
}

int wmain(int argc, wchar_t** argv) {
    wchar_t temp[MAX_PATH];
    wchar_t folder[MAX_PATH];
    wchar_t id[MAX_PATH];
    wchar_t cert[MAX_PATH];
    const wchar_t* password = L"pass \"word\" with blanks";
    SignatureSettings record;
    HMODULE module;
    SignFn sign;
    CreateFn create;
    ValidateFn validate;
    ExportFn exportCertificate;

    if (argc != 2) return 2;
    GetTempPathW(MAX_PATH, temp);
    swprintf(folder, MAX_PATH, L"%lsc-host-install", temp);
    swprintf(id, MAX_PATH, L"%lsJ\u00f6rg's ID.pfx", temp);
    swprintf(cert, MAX_PATH, L"%lsJ\u00f6rg's ID.cer", temp);
    if (!install(argv[1], folder)) return 2;

    module = LoadLibraryW(L"zyldsign.dll");
    if (module == NULL) {
        fprintf(stderr, "zyldsign.dll not loaded: %lu\n", GetLastError());
        return 1;
    }
    sign = (SignFn)byOrdinal(module, 1, "ZYLDSIGN");
    create = (CreateFn)byOrdinal(module, 2, "ZYLDCREATE");
    validate = (ValidateFn)byOrdinal(module, 3, "ZYLDVALIDATE");
    exportCertificate = (ExportFn)byOrdinal(module, 4, "ZYLDEXPORT");
    if (failures > 0) return 1;

    /* Argument faults, each with its own code. */
    expect("create without path", create(NULL, password, L"n", NULL, NULL, NULL, NULL, 1, 0), -1);
    expect("create without password", create(id, L"", L"n", NULL, NULL, NULL, NULL, 1, 0), -1);
    expect("validate without path", validate(NULL, NULL), -2);
    expect("validate without password", validate(id, L""), -1);
    expect("export without certificate path", exportCertificate(L"", L"", L""), -3);
    expect("export without ID", exportCertificate(cert, NULL, password), -2);
    expect("export without password", exportCertificate(cert, id, NULL), -1);
    expect("sign without record", sign(1, 2100, 2970, L"Host", NULL, NULL, 0), -2);
    memset(&record, 0, sizeof record);
    expect("sign without title", sign(1, 2100, 2970, L"", &record, NULL, 0), -2);
    /* No dialogs in this build yet: the call says it showed none. */
    expect("sign", sign(1, 2100, 2970, L"Host", &record, NULL, 0), -1);

    /* Create, validate, export: a Unicode subject with a comma and quotes, a password with
     * blanks and quotes, a path with an apostrophe and a non-ASCII letter. */
    expect("create",
           create(id, password, L"J\u00f6rg \"JD\" Doe, Jr.", L"DE", L"Acme, Inc.", L"\u65e5\u672c",
                  L"jd@example.com", 1, ZYLD_USAGE_DIGITAL_SIGNATURE),
           0);
    expect("validate", validate(id, password), 1);
    expect("validate with a wrong password", validate(id, L"pass \"word\" with blank"), 0);
    expect("validate a missing ID", validate(L"C:\\none.pfx", password), 0);
    expect("export with a wrong password", exportCertificate(cert, id, L"wrong"), 0);
    expect("nothing exported", fileSize(cert) == -1, 1);
    expect("export", exportCertificate(cert, id, password), 1);
    expect("certificate written", fileSize(cert) > 100, 1);

    FreeLibrary(module);
    DeleteFileW(id);
    DeleteFileW(cert);
    return failures == 0 ? 0 : 1;
}
