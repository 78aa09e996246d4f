/* A host written in C that shows the signature dialog for real and then checks that the module
 * left its process as it found it: locale, signal dispositions and environment (the tool gets an
 * environment of the module's own making). Usage: c_host_state ID_FILE PASSWORD
 * The dialog must be closed from outside (the test presses Escape in it). */
#define _POSIX_C_SOURCE 200809L
#include <locale.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

extern char** environ;

/* Entries beyond the first 512 are not recorded, so a change among them goes unseen. */
#define MAX_ENV 512
/* Signal numbers index the array directly: 65 slots cover 1 to 64, and slot 0 stays unused. */
#define MAX_SIGNAL 65

struct State {
    char locale[512];
    struct sigaction actions[MAX_SIGNAL];
    char* env[MAX_ENV];
    int envCount;
};

static void on_interrupt(int sig) { (void)sig; }

static void take(struct State* state) {
    snprintf(state->locale, sizeof state->locale, "%s", setlocale(LC_ALL, NULL));
    /* A null new action makes sigaction only read. Where it fails for a number, the slot keeps the
       zeros of static storage, so both snapshots agree there. */
    for (int sig = 1; sig < MAX_SIGNAL; ++sig) sigaction(sig, NULL, &state->actions[sig]);
    state->envCount = 0;
    for (char** e = environ; *e != NULL && state->envCount < MAX_ENV; ++e) {
        state->env[state->envCount++] = strdup(*e);
    }
}

/* Order does not matter, only the count and that each entry of a occurs in b. One direction is not
   enough: {A, A} against {A, B} passes, and only the reverse call misses B. */
static int same_entry(const struct State* a, const struct State* b) {
    if (a->envCount != b->envCount) return 0;
    for (int i = 0; i < a->envCount; ++i) {
        int found = 0;
        for (int j = 0; j < b->envCount && !found; ++j) found = strcmp(a->env[i], b->env[j]) == 0;
        if (!found) {
            fprintf(stderr, "environment changed: %s\n", a->env[i]);
            return 0;
        }
    }
    return 1;
}

static int compare(const struct State* before, const struct State* after) {
    int same = 1;
    if (strcmp(before->locale, after->locale) != 0) {
        fprintf(stderr, "locale changed: %s -> %s\n", before->locale, after->locale);
        same = 0;
    }
    for (int sig = 1; sig < MAX_SIGNAL; ++sig) {
        if (before->actions[sig].sa_handler != after->actions[sig].sa_handler) {
            fprintf(stderr, "disposition of signal %d changed\n", sig);
            same = 0;
        }
    }
    return same && same_entry(before, after) && same_entry(after, before);
}

static void widen(const char* text, ZYLD_WCHAR* out, size_t size) {
    size_t i = 0;
    /* The cast stops a signed char from being sign-extended: byte 0xE9 becomes 0x00E9, not 0xFFE9.
       The bound keeps one unit for the terminator, so a size of 256 takes at most 255 characters. */
    for (; text[i] != '\0' && i + 1 < size; ++i) out[i] = (unsigned char)text[i];
    out[i] = 0;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    /* Both dispositions differ from the default before the first snapshot, so a module that reset
       them to the default would be caught too. */
    signal(SIGINT, on_interrupt);
    signal(SIGPIPE, SIG_IGN);
    static struct State before;
    static struct State after;
    take(&before);

    ZYLD_WCHAR id[1024];
    ZYLD_WCHAR password[256];
    widen(argv[1], id, 1024);
    widen(argv[2], password, 256);
    static const ZYLD_WCHAR title[] = {'C', ' ', 'H', 'o', 's', 't', 0};
    SignatureSettings record;
    memset(&record, 0, sizeof record);

    int failures = 0;
    if (ZYLDVALIDATE(id, password) != 1) {
        fprintf(stderr, "ZYLDVALIDATE did not accept the password\n");
        ++failures;
    }
    /* Blocks until the dialog is closed from outside; Escape must give -1, and another result
       counts as a failure. */
    const int32_t result = ZYLDSIGN(2, 2100, 2970, title, &record, NULL, 0);
    printf("ZYLDSIGN returned %d\n", (int)result);
    if (result != -1) ++failures;

    /* Taken after both calls, so it covers the validation as well as the dialog. */
    take(&after);
    if (!compare(&before, &after)) ++failures;
    printf("%s\n", failures == 0 ? "process state as it was" : "FAILED");
    return failures == 0 ? 0 : 1;
}
