/* Starts a program with KT_PROBE_START set to the CLOCK_MONOTONIC time (nanoseconds)
   taken just before the exec, and waits for it. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: kt-timed-launch program [arguments]\n");
        return 2;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char start[32];
    snprintf(start, sizeof start, "%lld", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    setenv("KT_PROBE_START", start, 1);
    execv(argv[1], argv + 1);
    perror("exec");
    return 127;
}
