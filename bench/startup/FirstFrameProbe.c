/* Preloaded into a program under measure: at a buffer swap it writes the microseconds
   since KT_PROBE_START (a CLOCK_MONOTONIC time in nanoseconds, set by the launcher just
   before it started the program) to standard error and ends the process, once the frame
   is handed over. Which swap: the first, or with KT_PROBE_PICTURE set, the first whose
   frame shows a picture: read back before the swap, at least one in a hundred of the
   pixels of rows spread over the frame is lit. A black frame, or one with only the cursor
   on black, shows none. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFunction)(void*);
typedef void* (*GetProcFunction)(const char*);
typedef void (*DrawableSizeFunction)(void*, int*, int*);
typedef void (*GetIntegerFunction)(unsigned, int*);
typedef void (*BindFramebufferFunction)(unsigned, unsigned);
typedef void (*ReadPixelsFunction)(int, int, int, int, unsigned, unsigned, void*);

#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_READ_FRAMEBUFFER_BINDING 0x8CAA
#define GL_RGBA 0x1908
#define GL_UNSIGNED_BYTE 0x1401

enum { kRows = 32, kMaxWidth = 8192, kLit = 24 };

static void* Sdl(const char* name)
{
    return dlsym(RTLD_DEFAULT, name);
}

/* Whether the back buffer about to be presented shows a picture. Only rows are read: a
   whole frame's read-back would weigh on every frame until the picture comes. */
static int ShowsPicture(void* window)
{
    const GetProcFunction get = (GetProcFunction)Sdl("SDL_GL_GetProcAddress");
    const DrawableSizeFunction size = (DrawableSizeFunction)Sdl("SDL_GL_GetDrawableSize");
    if (!get || !size)
        return 1;
    const GetIntegerFunction getInteger = (GetIntegerFunction)get("glGetIntegerv");
    const BindFramebufferFunction bind = (BindFramebufferFunction)get("glBindFramebuffer");
    const ReadPixelsFunction read = (ReadPixelsFunction)get("glReadPixels");
    int width = 0, height = 0;
    size(window, &width, &height);
    if (!getInteger || !bind || !read || width <= 0 || height <= 0)
        return 1;
    if (width > kMaxWidth)
        width = kMaxWidth;
    int previous = 0;
    getInteger(GL_READ_FRAMEBUFFER_BINDING, &previous);
    bind(GL_READ_FRAMEBUFFER, 0);
    static unsigned char row[kMaxWidth * 4];
    long lit = 0;
    for (int r = 0; r < kRows; ++r) {
        read(0, (int)((r + 0.5) * height / kRows), width, 1, GL_RGBA, GL_UNSIGNED_BYTE, row);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + 4 * x;
            lit += p[0] > kLit || p[1] > kLit || p[2] > kLit;
        }
    }
    bind(GL_READ_FRAMEBUFFER, (unsigned)previous);
    return lit * 100 >= (long)kRows * width;
}

void SDL_GL_SwapWindow(void* window)
{
    /* Set but empty counts as unset: the script passes an anchor without a picture so. */
    const char* picture = getenv("KT_PROBE_PICTURE");
    const int done = !picture || !*picture || ShowsPicture(window);
    SwapFunction swap = (SwapFunction)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (swap)
        swap(window);
    if (!done)
        return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* start = getenv("KT_PROBE_START");
    const long long startNs = start ? atoll(start) : 0;
    const long long nowNs = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    dprintf(2, "first-frame-us %lld\n", (nowNs - startNs) / 1000);
    _exit(0);
}
