/* Preloaded into a program under measure: at its first buffer swap, once the frame is
   handed over, it writes the microseconds since KT_PROBE_START (a CLOCK_MONOTONIC time
   in nanoseconds, set by the launcher just before it started the program) to standard
   error and ends the process. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFunction)(void*);

void SDL_GL_SwapWindow(void* window)
{
    SwapFunction swap = (SwapFunction)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swap)
        swap(window);
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* start = getenv("KT_PROBE_START");
    const long long startNs = start ? atoll(start) : 0;
    const long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    dprintf(2, "first-frame-us %lld\n", (nowNs - startNs) / 1000);
    _exit(0);
}
