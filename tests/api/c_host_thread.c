/* A host written in C, without a toolkit of its own, that calls ZYLDSIGN first from a worker
 * thread and then from its main thread. The worker's call must come back at once with -1 and
 * show nothing; the main thread's call then shows a dialog that works, which the test closes
 * with Escape. Prints each call's result, and how long the worker's took.
 * Usage: c_host_thread */
#define _POSIX_C_SOURCE 200809L
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

static const ZYLD_WCHAR kTitle[] = {'C', ' ', 'H', 'o', 's', 't', 0};

static int32_t show_dialog(void) {
    SignatureSettings record;
    memset(&record, 0, sizeof record);
    return ZYLDSIGN(2, 2100, 2970, kTitle, &record, NULL, 0);
}

static void* worker(void* result) {
    *(int32_t*)result = show_dialog();
    return NULL;
}

static double seconds_since(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) + (double)(now.tv_nsec - start->tv_nsec) / 1e9;
}

int main(void) {
    int32_t from_worker = 0;
    pthread_t thread;
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (pthread_create(&thread, NULL, worker, &from_worker) != 0) return 2;
    pthread_join(thread, NULL);
    printf("worker: %d in %.1f s\n", (int)from_worker, seconds_since(&start));
    fflush(stdout);
    const int32_t from_main = show_dialog();
    printf("main: %d\n", (int)from_main);
    return from_worker == ZYLDSIGN_NOT_CONFIRMED && from_main == ZYLDSIGN_NOT_CONFIRMED ? 0 : 1;
}
