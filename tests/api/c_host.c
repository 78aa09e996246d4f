/* A host written in C: the public header compiles as C and the exports answer through it. */
#include <stdio.h>

#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

static int expect(const char* what, int32_t got, int32_t wanted) {
    if (got == wanted) return 0;
    fprintf(stderr, "%s: got %d, wanted %d\n", what, (int)got, (int)wanted);
    return 1;
}

int main(void) {
    static const ZYLD_WCHAR empty[] = {0};
    static const ZYLD_WCHAR path[] = {'/', 'n', 'o', 'n', 'e', 0};
    int failures = 0;
    failures += expect(
        "ZYLDCREATE",
        ZYLDCREATE(NULL, path, NULL, NULL, NULL, NULL, NULL, 1, ZYLD_USAGE_DIGITAL_SIGNATURE), -1);
    failures += expect("ZYLDVALIDATE", ZYLDVALIDATE(path, empty), -1);
    failures += expect("ZYLDEXPORT", ZYLDEXPORT(path, NULL, path), -2);
    failures += expect("ZYLDSIGN", ZYLDSIGN(1, 2100, 2970, path, NULL, NULL, 0), -2);
    return failures == 0 ? 0 : 1;
}
