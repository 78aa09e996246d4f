/* A Windows host program in C for the desktop tests: it loads zyldsign.dll by name, calls its
 * exports by ordinal, and shows the signature dialog over a window of its own, as a document
 * program does. A watcher thread reports what the dialog's digital ID list shows, with where
 * each row stands on the screen, so that the test can click on a row as a person would.
 *
 *   sign_host make-ids          creates Alice.pfx and Bob.pfx, with their certificates, in the
 *                               user's store (passwords "alice secret", "bob secret")
 *   sign_host sign              ZYLDSIGN in sign mode; prints the result, the record's fields,
 *                               the password handed back and whether the host window is enabled
 *   sign_host cycles COUNT      opens and closes the dialog COUNT times in settings mode and
 *                               prints the process's GDI and USER object counts after the first,
 *                               the middle and the last
 */
#include <windows.h>
/* After <windows.h>: */
#include <commctrl.h>
#include <shlobj.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <winternl.h>

#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

typedef void (*AnyFunction)(void);
typedef int32_t (*SignFunction)(int32_t, int32_t, int32_t, const wchar_t*,
                                struct SignatureSettings*, wchar_t*, uint32_t);
typedef int32_t (*CreateFunction)(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                                  const wchar_t*, const wchar_t*, const wchar_t*, int32_t,
                                  uint32_t);
typedef int32_t (*ExportFunction)(const wchar_t*, const wchar_t*, const wchar_t*);

static const wchar_t kDialogTitle[] = L"Acme Writer Digital Signature";
static HMODULE module;
static volatile LONG watching = 1;

static void PrintUtf8(const char* label, const wchar_t* text) {
    char utf8[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    printf("%s=%s\n", label, length > 0 ? utf8 : "");
    fflush(stdout);
}

static int StoreFolder(wchar_t* folder, size_t count) {
    wchar_t appData[MAX_PATH];
    if (SHGetFolderPathW(NULL, CSIDL_APPDATA, NULL, 0, appData) != S_OK) return 0;
    return swprintf(folder, count, L"%ls\\ZYL Technologies\\DigitalID", appData) > 0;
}

static int MakeId(const wchar_t* store, const wchar_t* name, const wchar_t* password) {
    CreateFunction create =
        (CreateFunction)(AnyFunction)GetProcAddress(module, MAKEINTRESOURCEA(2));
    ExportFunction export_ =
        (ExportFunction)(AnyFunction)GetProcAddress(module, MAKEINTRESOURCEA(4));
    wchar_t id[MAX_PATH], cert[MAX_PATH];
    swprintf(id, MAX_PATH, L"%ls\\%ls.pfx", store, name);
    swprintf(cert, MAX_PATH, L"%ls\\Certs\\%ls.cer", store, name);
    return create && export_ && create(id, password, name, L"DE", L"", L"", L"", 0, 0) == 0 &&
           export_(cert, id, password) == 1;
}

static int MakeIds(void) {
    wchar_t store[MAX_PATH], certs[MAX_PATH];
    if (!StoreFolder(store, MAX_PATH)) return 1;
    swprintf(certs, MAX_PATH, L"%ls\\Certs", store);
    SHCreateDirectoryExW(NULL, certs, NULL);
    if (!MakeId(store, L"Alice", L"alice secret") || !MakeId(store, L"Bob", L"bob secret")) {
        puts("FAIL: the digital IDs were not created");
        return 1;
    }
    PrintUtf8("store", store);
    return 0;
}

static HWND FindDialog(void) { return FindWindowW(L"#32770", kDialogTitle); }

/* The list's rows with the screen point at the middle of each, whenever they change. */
static DWORD WINAPI WatchList(void* unused) {
    char last[4096] = "";
    (void)unused;
    while (watching) {
        HWND dialog = FindDialog();
        HWND list = dialog ? GetDlgItem(dialog, 1017) : NULL;
        DWORD_PTR count = 0;
        if (list && SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 200, &count)) {
            char line[4096] = "rows:";
            for (int row = 0; row < (int)count; ++row) {
                wchar_t name[256] = L"";
                LVITEMW item = {0};
                RECT rect = {LVIR_LABEL, 0, 0, 0};
                DWORD_PTR ignored;
                item.pszText = name;
                item.cchTextMax = 256;
                SendMessageTimeoutW(list, LVM_GETITEMTEXTW, row, (LPARAM)&item, SMTO_NORMAL, 200,
                                    &ignored);
                SendMessageTimeoutW(list, LVM_GETITEMRECT, row, (LPARAM)&rect, SMTO_NORMAL, 200,
                                    &ignored);
                MapWindowPoints(list, NULL, (POINT*)&rect, 2);
                char utf8[512];
                WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, NULL, NULL);
                snprintf(line + strlen(line), sizeof line - strlen(line), " %s@%ld,%ld", utf8,
                         (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            }
            if (strcmp(line, last) != 0) {
                strcpy(last, line);
                puts(line);
                fflush(stdout);
            }
        }
        Sleep(100);
    }
    return 0;
}

/* Closes each dialog that opens, as the close box does. */
static DWORD WINAPI CloseDialogs(void* unused) {
    (void)unused;
    while (watching) {
        HWND dialog = FindDialog();
        if (dialog && IsWindowVisible(dialog)) PostMessageW(dialog, WM_CLOSE, 0, 0);
        Sleep(50);
    }
    return 0;
}

static HWND MakeHostWindow(void) {
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"ZyldTestHost";
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND host = CreateWindowW(L"ZyldTestHost", L"Acme Writer Document", WS_OVERLAPPEDWINDOW, 0, 0,
                              800, 700, NULL, NULL, windowClass.hInstance, NULL);
    ShowWindow(host, SW_SHOW);
    UpdateWindow(host);
    SetForegroundWindow(host);
    SetActiveWindow(host);
    return host;
}

static int Sign(void) {
    SignFunction sign = (SignFunction)(AnyFunction)GetProcAddress(module, MAKEINTRESOURCEA(1));
    struct SignatureSettings record;
    wchar_t out[64];
    HWND host = MakeHostWindow();
    memset(&record, 0, sizeof record);
    wmemset(out, L'x', 64);
    HANDLE watcher = CreateThread(NULL, 0, WatchList, NULL, 0, NULL);
    int32_t result = sign(1, 2100, 2970, L"Acme Writer", &record, out, 64);
    watching = 0;
    WaitForSingleObject(watcher, INFINITE);
    printf("result=%d\n", (int)result);
    PrintUtf8("id", record.szDigitalID);
    PrintUtf8("reason", record.szReason);
    PrintUtf8("location", record.szLocation);
    PrintUtf8("password", out);
    printf("host-enabled=%d\n", IsWindowEnabled(host) ? 1 : 0);
    printf("host-active=%d\n", GetActiveWindow() == host ? 1 : 0);
    return 0;
}

/* Wine answers GetGuiResources as not implemented. There the count comes from what Wine keeps
 * per process: the GDI handle table that the process environment block points to (entries of
 * 24 bytes, a type byte at 14 in those in use), and the windows of the process. */
static unsigned long GdiTableCount(void) {
    const unsigned char* peb = (const unsigned char*)NtCurrentTeb()->ProcessEnvironmentBlock;
    const unsigned char* table = *(const unsigned char* const*)(peb + 0xF8);
    unsigned long used = 0;
    if (table == NULL) return 0;
    for (unsigned long i = 0; i < 0x10000; ++i) used += table[i * 24 + 14] != 0;
    return used;
}

static BOOL CALLBACK CountWindow(HWND hwnd, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process == GetCurrentProcessId()) {
        ++*(unsigned long*)count;
        EnumChildWindows(hwnd, CountWindow, count);
    }
    return TRUE;
}

static void PrintCounts(const char* when) {
    HANDLE self = GetCurrentProcess();
    SetLastError(0);
    DWORD gdi = GetGuiResources(self, GR_GDIOBJECTS);
    DWORD user = GetGuiResources(self, GR_USEROBJECTS);
    if (GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        unsigned long windows = 0;
        EnumWindows(CountWindow, (LPARAM)&windows);
        printf("%s gdi-table=%lu windows=%lu\n", when, GdiTableCount(), windows);
    } else {
        printf("%s gdi=%lu user=%lu\n", when, gdi, user);
    }
    fflush(stdout);
}

static int Cycles(int count) {
    SignFunction sign = (SignFunction)(AnyFunction)GetProcAddress(module, MAKEINTRESOURCEA(1));
    struct SignatureSettings record;
    MakeHostWindow();
    memset(&record, 0, sizeof record);
    record.dwFlags = SSF_VISIBLE;
    HANDLE closer = CreateThread(NULL, 0, CloseDialogs, NULL, 0, NULL);
    for (int i = 1; i <= count; ++i) {
        if (sign(2, 2100, 2970, L"Acme Writer", &record, NULL, 0) != -1) {
            printf("FAIL: cycle %d did not end as cancelled\n", i);
            return 1;
        }
        if (i == 1) PrintCounts("first");
        if (i == count / 2) PrintCounts("middle");
    }
    watching = 0;
    WaitForSingleObject(closer, INFINITE);
    PrintCounts("last");
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    module = LoadLibraryW(L"zyldsign.dll");
    if (!module || argc < 2) {
        puts("FAIL: zyldsign.dll not loaded, or no command");
        return 1;
    }
    if (wcscmp(argv[1], L"make-ids") == 0) return MakeIds();
    if (wcscmp(argv[1], L"sign") == 0) return Sign();
    if (wcscmp(argv[1], L"cycles") == 0 && argc > 2) return Cycles(_wtoi(argv[2]));
    puts("FAIL: unknown command");
    return 1;
}
