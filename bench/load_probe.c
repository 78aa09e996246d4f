/* One fresh process of the load benchmark. Usage:
 *   load_probe bare TOOL WORK_FOLDER ID_FILE      the tool runs of one validation, done directly
 *   load_probe module MODULE ID_FILE              dlopen the module, one ZYLDVALIDATE
 *   load_probe dialogs MODULE DIALOGS ID_FILE     the same with the dialogs' module loaded too
 * The password is the benchmark's own. Prints the process's peak resident memory in kB (VmHWM:
 * of this program alone, not of the benchmark that started it) and exits 0 when the work was
 * done. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "zyldsign/exports.h"

extern char** environ;

static const char kPassword[] = "bench password";

/* Runs the tool with the arguments, the password on its standard input when given. */
static int Tool(char* const argv[], const char* workFolder, int withPassword) {
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, workFolder);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    if (withPassword) {
        (void)!write(input[1], kPassword, sizeof kPassword - 1);
        (void)!write(input[1], "\n", 1);
    }
    close(input[1]);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

/* Copies the text from the first certificate header on, as the module hands it to the tool. */
static int KeepFromCertificate(const char* from, const char* to) {
    static char text[1 << 16];
    FILE* in = fopen(from, "rb");
    if (in == NULL) return 0;
    const size_t size = fread(text, 1, sizeof text - 1, in);
    fclose(in);
    text[size] = '\0';
    const char* start = strstr(text, "-----BEGIN CERTIFICATE-----");
    FILE* out = fopen(to, "wb");
    if (start == NULL || out == NULL) return 0;
    const size_t length = strlen(start);
    const int written = fwrite(start, 1, length, out) == length;
    return fclose(out) == 0 && written;
}

static int Bare(char* tool, char* work, char* id) {
    char text[4096], pem[4096], der[4096];
    snprintf(text, sizeof text, "%s/bare.txt", work);
    snprintf(pem, sizeof pem, "%s/bare.pem", work);
    snprintf(der, sizeof der, "%s/bare.der", work);
    char* extract[] = {tool, "pkcs12",  "-in",     id,      "-out",
                       text, "-nokeys", "-passin", "stdin", NULL};
    char* convert[] = {tool, "asn1parse", "-inform", "PEM", "-in", pem, "-out", der, NULL};
    return Tool(extract, work, 1) && KeepFromCertificate(text, pem) && Tool(convert, work, 0);
}

static int Validate(const char* module, const char* id) {
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) return 0;
    /* dlsym hands back an object pointer; POSIX guarantees it converts to a function pointer,
     * ISO C does not, so the bytes are copied. */
    int32_t (*validate)(const ZYLD_WCHAR*, const ZYLD_WCHAR*) = NULL;
    void* symbol = dlsym(handle, "ZYLDVALIDATE");
    memcpy(&validate, &symbol, sizeof validate);
    ZYLD_WCHAR wideId[4096] = {0}, widePassword[64] = {0};
    for (size_t i = 0; id[i] != '\0' && i + 1 < 4096; ++i) wideId[i] = (ZYLD_WCHAR)id[i];
    for (size_t i = 0; kPassword[i] != '\0'; ++i) widePassword[i] = (ZYLD_WCHAR)kPassword[i];
    return validate != NULL && validate(wideId, widePassword) == ZYLDVALIDATE_OPENS;
}

static int PrintPeakResidentMemory(void) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    while (status != NULL && fgets(line, sizeof line, status) != NULL) {
        long kilobytes = 0;
        if (sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) {
            fclose(status);
            return printf("%ld\n", kilobytes) > 0;
        }
    }
    if (status != NULL) fclose(status);
    return 0;
}

static int Work(int argc, char** argv) {
    if (argc == 5 && strcmp(argv[1], "bare") == 0) return Bare(argv[2], argv[3], argv[4]);
    if (argc == 4 && strcmp(argv[1], "module") == 0) return Validate(argv[2], argv[3]);
    if (argc == 5 && strcmp(argv[1], "dialogs") == 0) {
        return dlopen(argv[3], RTLD_NOW | RTLD_LOCAL) != NULL && Validate(argv[2], argv[4]);
    }
    fprintf(stderr, "usage: see the top of load_probe.c\n");
    return 0;
}

int main(int argc, char** argv) { return Work(argc, argv) && PrintPeakResidentMemory() ? 0 : 1; }
