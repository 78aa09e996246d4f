/* A Windows host program in C for the desktop tests: it loads zyldsign.dll by name, calls its
 * exports by ordinal, and shows the signature dialog over a document window of its own, as a
 * document program does. A watcher thread reports what the dialog's digital ID list shows, with
 * where each row stands on the screen, so that the test can click on a row as a person would,
 * the selected row and the rows in view, and where the keyboard is: the host thread's active
 * window and the control with the focus.
 *
 *   sign_host make-ids          creates Alice.pfx and Bob.pfx, with their certificates, in the
 *                               user's store (passwords "alice secret", "bob secret")
 *   sign_host sign              ZYLDSIGN in sign mode; prints the result, the record's fields,
 *                               the password handed back, what the host's document holds and
 *                               whether the host window is enabled and active again
 *   sign_host settings [ID]     ZYLDSIGN in settings mode, over a record naming the store's file
 *                               ID when given; prints the result and the record's fields
 *   sign_host cycles COUNT      opens and closes the dialog COUNT times in settings mode and
 *                               prints the process's GDI and USER object counts after each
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
typedef ZYLDSIGN_FUNCTION SignFunction;
typedef ZYLDCREATE_FUNCTION CreateFunction;
typedef ZYLDEXPORT_FUNCTION ExportFunction;

enum { kIdList = 1017, kPreview = 1020, kDocumentId = 100 };

static HMODULE module;
static DWORD hostThread;
static HWND document;
static volatile LONG watching = 1;

static void PrintUtf8(const char* label, const wchar_t* text) {
    char utf8[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    printf("%s=%s\n", label, length > 0 ? utf8 : "");
    fflush(stdout);
}

static SignFunction SignExport(void) {
    return (SignFunction)(AnyFunction)GetProcAddress(module, MAKEINTRESOURCEA(1));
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

/* The text of a window of the host thread, asked for without waiting on a busy thread. */
static void TextOf(HWND hwnd, wchar_t* text, int count) {
    DWORD_PTR ignored;
    text[0] = L'\0';
    if (hwnd)
        SendMessageTimeoutW(hwnd, WM_GETTEXT, count, (LPARAM)text, SMTO_NORMAL, 200, &ignored);
}

static BOOL CALLBACK FindSignatureDialog(HWND hwnd, LPARAM found) {
    wchar_t name[16];
    GetClassNameW(hwnd, name, 16);
    if (wcscmp(name, L"#32770") == 0 && GetDlgItem(hwnd, kIdList) != NULL) {
        *(HWND*)found = hwnd;
        return FALSE;
    }
    return TRUE;
}

/* The signature dialog, whatever its language: the host thread's dialog with the ID list. */
static HWND SignatureDialog(void) {
    HWND found = NULL;
    EnumThreadWindows(hostThread, FindSignatureDialog, (LPARAM)&found);
    return found;
}

/* Prints the line when it differs from the last one printed into this buffer. */
static void PrintChanged(const char* line, char* last, size_t size) {
    if (strcmp(line, last) == 0) return;
    snprintf(last, size, "%s", line);
    puts(line);
    fflush(stdout);
}

/* The list's rows with the screen point at the middle of each. */
static void ReportRows(char* last, size_t size) {
    HWND dialog = SignatureDialog();
    HWND list = dialog ? GetDlgItem(dialog, kIdList) : NULL;
    DWORD_PTR count = 0;
    if (!list || !SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 200, &count)) {
        return;
    }
    char line[4096] = "rows:";
    for (int row = 0; row < (int)count; ++row) {
        wchar_t name[256] = L"";
        LVITEMW item = {0};
        RECT rect = {LVIR_LABEL, 0, 0, 0};
        DWORD_PTR ignored;
        item.pszText = name;
        item.cchTextMax = 256;
        SendMessageTimeoutW(list, LVM_GETITEMTEXTW, row, (LPARAM)&item, SMTO_NORMAL, 200, &ignored);
        SendMessageTimeoutW(list, LVM_GETITEMRECT, row, (LPARAM)&rect, SMTO_NORMAL, 200, &ignored);
        MapWindowPoints(list, NULL, (POINT*)&rect, 2);
        char utf8[512];
        WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, NULL, NULL);
        snprintf(line + strlen(line), sizeof line - strlen(line), " %s@%ld,%ld", utf8,
                 (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    PrintChanged(line, last, size);
}

/* The selected row (-1 none) with its name, and the rows in view: from the top one, as many as
 * the list shows whole. */
static void ReportSelection(char* last, size_t size) {
    HWND dialog = SignatureDialog();
    HWND list = dialog ? GetDlgItem(dialog, kIdList) : NULL;
    DWORD_PTR selected = 0, top = 0, page = 0, ignored;
    if (!list ||
        !SendMessageTimeoutW(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED, SMTO_NORMAL, 200,
                             &selected) ||
        !SendMessageTimeoutW(list, LVM_GETTOPINDEX, 0, 0, SMTO_NORMAL, 200, &top) ||
        !SendMessageTimeoutW(list, LVM_GETCOUNTPERPAGE, 0, 0, SMTO_NORMAL, 200, &page)) {
        return;
    }
    wchar_t name[256] = L"";
    LVITEMW item = {0};
    item.pszText = name;
    item.cchTextMax = 256;
    if ((int)selected >= 0) {
        SendMessageTimeoutW(list, LVM_GETITEMTEXTW, selected, (LPARAM)&item, SMTO_NORMAL, 200,
                            &ignored);
    }
    char utf8[512], line[700];
    WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, NULL, NULL);
    snprintf(line, sizeof line, "selection: %d %s in view: %d %d", (int)selected, utf8, (int)top,
             (int)page);
    PrintChanged(line, last, size);
}

/* The controls of the signature dialog that do not show, by id, and where its preview (control
 * 1020, a frame) stands on the screen. */
static void ReportControls(char* last, size_t size) {
    HWND dialog = SignatureDialog();
    if (!dialog) return;
    char line[1024] = "hidden:";
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id > 0 && id < 0xFFFF && !(GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) {
            snprintf(line + strlen(line), sizeof line - strlen(line), " %d", id);
        }
    }
    RECT preview = {0, 0, 0, 0};
    GetWindowRect(GetDlgItem(dialog, kPreview), &preview);
    snprintf(line + strlen(line), sizeof line - strlen(line), " preview: %ld,%ld,%ld,%ld",
             preview.left, preview.top, preview.right, preview.bottom);
    PrintChanged(line, last, size);
}

/* The host thread's active window by its caption, and the focus by its class and control id. */
static void ReportFocus(char* last, size_t size) {
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(hostThread, &info)) return;
    wchar_t caption[256], focusClass[64] = L"none";
    TextOf(info.hwndActive, caption, 256);
    if (info.hwndFocus) GetClassNameW(info.hwndFocus, focusClass, 64);
    char utf8Caption[1024], utf8Class[256], line[1400];
    WideCharToMultiByte(CP_UTF8, 0, caption, -1, utf8Caption, sizeof utf8Caption, NULL, NULL);
    WideCharToMultiByte(CP_UTF8, 0, focusClass, -1, utf8Class, sizeof utf8Class, NULL, NULL);
    snprintf(line, sizeof line, "focus: %s | %s #%d", utf8Caption, utf8Class,
             info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
    PrintChanged(line, last, size);
}

static DWORD WINAPI Watch(void* unused) {
    static char rows[4096] = "", selection[700] = "", controls[1024] = "", focus[1400] = "";
    (void)unused;
    while (watching) {
        ReportRows(rows, sizeof rows);
        ReportSelection(selection, sizeof selection);
        ReportControls(controls, sizeof controls);
        ReportFocus(focus, sizeof focus);
        Sleep(50);
    }
    return 0;
}

/* Closes each signature dialog that opens, as the close box does, once it has painted all it
 * shows, so that every dialog draws as much as the others. */
static DWORD WINAPI CloseDialogs(void* unused) {
    (void)unused;
    while (watching) {
        HWND dialog = SignatureDialog();
        if (dialog && IsWindowVisible(dialog)) {
            RedrawWindow(dialog, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
        Sleep(50);
    }
    return 0;
}

static LRESULT CALLBACK HostProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    /* As a document program does: the document has the keyboard whenever the window is active. */
    if (message == WM_SETFOCUS && document) {
        SetFocus(document);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

/* The host's main window with its document, a multi-line edit, holding the keyboard. */
static HWND MakeHostWindow(void) {
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"ZyldTestHost";
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND host = CreateWindowW(L"ZyldTestHost", L"Acme Writer Document", WS_OVERLAPPEDWINDOW, 0, 0,
                              800, 700, NULL, NULL, windowClass.hInstance, NULL);
    document =
        CreateWindowW(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, 10, 10, 760,
                      640, host, (HMENU)(INT_PTR)kDocumentId, windowClass.hInstance, NULL);
    ShowWindow(host, SW_SHOW);
    UpdateWindow(host);
    SetForegroundWindow(host);
    SetActiveWindow(host);
    SetFocus(document);
    return host;
}

static void PrintHostState(HWND host) {
    wchar_t text[1024];
    GetWindowTextW(document, text, 1024);
    PrintUtf8("document", text);
    printf("host-enabled=%d\n", IsWindowEnabled(host) ? 1 : 0);
    printf("host-active=%d\n", GetActiveWindow() == host ? 1 : 0);
    printf("document-focused=%d\n", GetFocus() == document ? 1 : 0);
    fflush(stdout);
}

static int ShowDialog(int32_t mode, const wchar_t* recordedId) {
    struct SignatureSettings record;
    wchar_t out[64], store[MAX_PATH];
    HWND host = MakeHostWindow();
    memset(&record, 0, sizeof record);
    if (recordedId && StoreFolder(store, MAX_PATH)) {
        swprintf(record.szDigitalID, ZYLD_PATH_CHARS, L"%ls\\%ls", store, recordedId);
    }
    wmemset(out, L'x', 64);
    hostThread = GetCurrentThreadId();
    HANDLE watcher = CreateThread(NULL, 0, Watch, NULL, 0, NULL);
    int32_t result = SignExport()(mode, 2100, 2970, L"Acme Writer", &record, out, 64);
    watching = 0;
    WaitForSingleObject(watcher, INFINITE);
    printf("result=%d\n", (int)result);
    PrintUtf8("id", record.szDigitalID);
    PrintUtf8("reason", record.szReason);
    PrintUtf8("location", record.szLocation);
    PrintUtf8("password", out);
    printf("visible=%d\n", (record.dwFlags & SSF_VISIBLE) != 0);
    printf("position=%.17g,%.17g\n", record.dImageX, record.dImageY);
    PrintHostState(host);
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

static void PrintCounts(int cycle) {
    HANDLE self = GetCurrentProcess();
    SetLastError(0);
    DWORD gdi = GetGuiResources(self, GR_GDIOBJECTS);
    DWORD user = GetGuiResources(self, GR_USEROBJECTS);
    if (GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
        unsigned long windows = 0;
        EnumWindows(CountWindow, (LPARAM)&windows);
        printf("after %d gdi-table=%lu windows=%lu\n", cycle, GdiTableCount(), windows);
    } else {
        printf("after %d gdi=%lu user=%lu\n", cycle, gdi, user);
    }
    fflush(stdout);
}

static int Cycles(int count) {
    struct SignatureSettings record;
    MakeHostWindow();
    memset(&record, 0, sizeof record);
    record.dwFlags = SSF_VISIBLE;
    hostThread = GetCurrentThreadId();
    HANDLE closer = CreateThread(NULL, 0, CloseDialogs, NULL, 0, NULL);
    for (int i = 1; i <= count; ++i) {
        if (SignExport()(2, 2100, 2970, L"Acme Writer", &record, NULL, 0) != -1) {
            printf("FAIL: cycle %d did not end as cancelled\n", i);
            return 1;
        }
        PrintCounts(i);
    }
    watching = 0;
    WaitForSingleObject(closer, INFINITE);
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    module = LoadLibraryW(L"zyldsign.dll");
    if (!module || argc < 2) {
        puts("FAIL: zyldsign.dll not loaded, or no command");
        return 1;
    }
    if (wcscmp(argv[1], L"make-ids") == 0) return MakeIds();
    if (wcscmp(argv[1], L"sign") == 0) return ShowDialog(1, NULL);
    if (wcscmp(argv[1], L"settings") == 0) return ShowDialog(2, argc > 2 ? argv[2] : NULL);
    if (wcscmp(argv[1], L"cycles") == 0 && argc > 2) return Cycles(_wtoi(argv[2]));
    puts("FAIL: unknown command");
    return 1;
}
