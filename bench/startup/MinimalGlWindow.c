/* The anchor: the least an SDL2 + OpenGL program does before its first frame. It
   starts the video subsystem, opens a 1024 x 768 window with an OpenGL 3.3 core
   context, clears it and presents the frame. SDL's few calls are declared here (with
   the values of its enumerations) so that only the platform layer includes its headers. */
typedef void (*ClearColorFunction)(float, float, float, float);
typedef void (*ClearFunction)(unsigned);

int SDL_Init(unsigned flags);
int SDL_GL_SetAttribute(int attribute, int value);
void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags);
void* SDL_GL_CreateContext(void* window);
void* SDL_GL_GetProcAddress(const char* name);
void SDL_GL_SwapWindow(void* window);
void SDL_GL_DeleteContext(void* context);
void SDL_DestroyWindow(void* window);
void SDL_Quit(void);

enum {
    kInitVideo = 0x20,
    kDoubleBuffer = 5,
    kContextMajorVersion = 17,
    kContextMinorVersion = 18,
    kContextProfileMask = 21,
    kProfileCore = 1,
    kWindowOpenGl = 2,
};
#define kCentred ((int)0x2FFF0000u)

int main(void)
{
    if (SDL_Init(kInitVideo) != 0)
        return 1;
    SDL_GL_SetAttribute(kContextMajorVersion, 3);
    SDL_GL_SetAttribute(kContextMinorVersion, 3);
    SDL_GL_SetAttribute(kContextProfileMask, kProfileCore);
    SDL_GL_SetAttribute(kDoubleBuffer, 1);
    void* window = SDL_CreateWindow("anchor", kCentred, kCentred, 1024, 768, kWindowOpenGl);
    if (!window)
        return 1;
    void* context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    ClearColorFunction clearColor = (ClearColorFunction)SDL_GL_GetProcAddress("glClearColor");
    ClearFunction clear = (ClearFunction)SDL_GL_GetProcAddress("glClear");
    clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear(0x00004000); /* GL_COLOR_BUFFER_BIT */
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
