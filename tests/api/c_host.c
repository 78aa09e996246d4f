/* A host written in C: the public header compiles as C and the exports answer through it. */
#include <stdio.h>

#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

/* The named results are the exports' documented values: the ABI does not change with them. */
_Static_assert(ZYLDSIGN_OK == 0 && ZYLDSIGN_NOT_CONFIRMED == -1 && ZYLDSIGN_REFUSED == -2, "");
_Static_assert(ZYLDCREATE_OK == 0 && ZYLDCREATE_FAILED == -1 && ZYLDCREATE_ERROR == -2, "");
_Static_assert(ZYLDVALIDATE_OPENS == 1 && ZYLDVALIDATE_REFUSED == 0 &&
                   ZYLDVALIDATE_NO_PASSWORD == -1 && ZYLDVALIDATE_NO_ID_PATH == -2 &&
                   ZYLDVALIDATE_ERROR == -3,
               "");
/* A missing certificate path and an error share -3, so a host cannot tell them apart by the
   result. */
_Static_assert(ZYLDEXPORT_WRITTEN == 1 && ZYLDEXPORT_NOT_WRITTEN == 0 &&
                   ZYLDEXPORT_NO_PASSWORD == -1 && ZYLDEXPORT_NO_ID_PATH == -2 &&
                   ZYLDEXPORT_NO_CERT_PATH == -3 && ZYLDEXPORT_ERROR == -3,
               "");
/* One decimal number with two digits each for minor and patch: 1.2.3 would be 10203. */
_Static_assert(ZYLDSIGN_VERSION == ZYLDSIGN_VERSION_MAJOR * 10000 + ZYLDSIGN_VERSION_MINOR * 100 +
                                       ZYLDSIGN_VERSION_PATCH,
               "");

/* Gives 1 for a mismatch and 0 for a match, so that main can add up the failures. */
static int expect(const char* what, int32_t got, int32_t wanted) {
    if (got == wanted) return 0;
    fprintf(stderr, "%s: got %d, wanted %d\n", what, (int)got, (int)wanted);
    return 1;
}

int main(void) {
    /* Spelled out by character, since a wide literal has the width of wchar_t, which need not be
       that of ZYLD_WCHAR. */
    static const ZYLD_WCHAR empty[] = {0};
    static const ZYLD_WCHAR path[] = {'/', 'n', 'o', 'n', 'e', 0};
    int failures = 0;
    failures += expect(
        "ZYLDCREATE",
        ZYLDCREATE(NULL, path, NULL, NULL, NULL, NULL, NULL, 1, ZYLD_USAGE_DIGITAL_SIGNATURE),
        ZYLDCREATE_FAILED);
    /* An empty password must be answered like a missing one. */
    failures += expect("ZYLDVALIDATE", ZYLDVALIDATE(path, empty), ZYLDVALIDATE_NO_PASSWORD);
    /* The NULL in second place must be reported as the missing ID path, although the other two
       arguments are given. */
    failures += expect("ZYLDEXPORT", ZYLDEXPORT(path, NULL, path), ZYLDEXPORT_NO_ID_PATH);
    failures += expect("ZYLDSIGN", ZYLDSIGN(1, 2100, 2970, path, NULL, NULL, 0), ZYLDSIGN_REFUSED);
    return failures == 0 ? 0 : 1;
}
