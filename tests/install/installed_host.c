/* A host compiled against an installed zyldsign: creates a digital ID, checks its password both
 * ways and exports its certificate. Usage: installed_host ID_FILE CERT_FILE */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zyldsign/exports.h"

/* An ASCII text as the module's UTF-16. */
static ZYLD_WCHAR* Wide(const char* text) {
    size_t length = strlen(text);
    /* One more element than the text, and calloc's zeros make it the terminator. The caller frees
       the result, which is NULL if the allocation failed. */
    ZYLD_WCHAR* wide = calloc(length + 1, sizeof *wide);
    for (size_t i = 0; wide != NULL && i < length; ++i) wide[i] = (ZYLD_WCHAR)text[i];
    return wide;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: installed_host ID_FILE CERT_FILE\n");
        return 2;
    }
    ZYLD_WCHAR* id = Wide(argv[1]);
    ZYLD_WCHAR* cert = Wide(argv[2]);
    ZYLD_WCHAR* password = Wide("installed pass");
    ZYLD_WCHAR* wrong = Wide("wrong");
    ZYLD_WCHAR* name = Wide("Installed Host");
    printf("zyldsign %s\n", ZYLDSIGN_VERSION_STRING);
    /* Failures are counted and the run goes on, so one run reports each call that went wrong. */
    int failures = 0;
    /* Creation comes first because the calls below read the file it writes. */
    if (ZYLDCREATE(id, password, name, NULL, NULL, NULL, NULL, 1, 0) != ZYLDCREATE_OK) {
        fprintf(stderr, "ZYLDCREATE failed\n");
        ++failures;
    }
    if (ZYLDVALIDATE(id, password) != ZYLDVALIDATE_OPENS) {
        fprintf(stderr, "ZYLDVALIDATE refused the password\n");
        ++failures;
    }
    /* Only the refused result passes, so an error of another kind counts as a failure too. */
    if (ZYLDVALIDATE(id, wrong) != ZYLDVALIDATE_REFUSED) {
        fprintf(stderr, "ZYLDVALIDATE took a wrong password\n");
        ++failures;
    }
    if (ZYLDEXPORT(cert, id, password) != ZYLDEXPORT_WRITTEN) {
        fprintf(stderr, "ZYLDEXPORT failed\n");
        ++failures;
    }
    free(id);
    free(cert);
    free(password);
    free(wrong);
    free(name);
    if (failures == 0) printf("created, validated and exported\n");
    /* The exit status is 0 for success, 1 for failed calls and 2 for wrong usage. */
    return failures == 0 ? 0 : 1;
}
