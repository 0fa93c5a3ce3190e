/* The second anchor: what the first frame of a 2D game needs at the least. Like
   MinimalGlWindow.c it opens a 1024 x 768 window with an OpenGL 3.3 core context, then it
   compiles a textured-quad shader pair, uploads one 1024 x 768 picture and draws it over
   the window before presenting the frame. SDL's and OpenGL's few calls and constants are
   declared here, so that only the platform layer includes their headers. */
#include <stdlib.h>

/* Measures as little as a window needs to show one textured frame, in a single pass through main.
   SDL must bring up the window and its context first, because each OpenGL function is then looked
   up by name, cast to one of these pointer types and called on the spot. The calls pass little to
   each other directly: they work on whatever program, vertex array, buffer and texture is bound at
   that moment, so their order matters. Failure to start SDL, open the window, create the context
   or allocate the pixels ends the run with 1. */
typedef void* (*GetProc)(const char*);
typedef unsigned (*CreateShaderFn)(unsigned);
typedef void (*ShaderSourceFn)(unsigned, int, const char* const*, const int*);
typedef void (*UintFn)(unsigned);
typedef unsigned (*CreateProgramFn)(void);
typedef void (*AttachShaderFn)(unsigned, unsigned);
typedef void (*GenFn)(int, unsigned*);
typedef void (*BindFn)(unsigned, unsigned);
typedef void (*BufferDataFn)(unsigned, long, const void*, unsigned);
typedef void (*VertexAttribPointerFn)(unsigned, int, unsigned, unsigned char, int, const void*);
typedef void (*TexImage2DFn)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
typedef void (*TexParameteriFn)(unsigned, unsigned, int);
typedef void (*DrawArraysFn)(unsigned, int, int);
typedef void (*ViewportFn)(int, int, int, int);
typedef void (*ClearColorFn)(float, float, float, float);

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
    kWidth = 1024,
    kHeight = 768,
};
/* The cast turns the unsigned constant into the int that the x and y parameters take; the value
   fits, so it is unchanged. */
#define kCentred ((int)0x2FFF0000u)
#define GL_VERTEX_SHADER 0x8B31
#define GL_FRAGMENT_SHADER 0x8B30
#define GL_ARRAY_BUFFER 0x8892
#define GL_STATIC_DRAW 0x88E4
#define GL_FLOAT 0x1406
#define GL_TEXTURE_2D 0x0DE1
#define GL_RGBA 0x1908
#define GL_BGRA 0x80E1
#define GL_UNSIGNED_BYTE 0x1401
#define GL_TEXTURE_MIN_FILTER 0x2801
#define GL_TEXTURE_MAG_FILTER 0x2800
/* The texture's minifying filter must be set to this: OpenGL's default expects mipmaps, and with
   only level 0 uploaded the texture would be incomplete and sample as black. */
#define GL_LINEAR 0x2601
#define GL_TRIANGLE_STRIP 0x0005
#define GL_COLOR_BUFFER_BIT 0x00004000

/* Location 0 must match the attribute index that main fills. The corner (-1, 1) gives uv (0, 1),
   so the picture spans the window exactly once. */
static const char* kVertex = "#version 330 core\n"
                             "layout(location = 0) in vec2 position;\n"
                             "out vec2 uv;\n"
                             "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
/* The sampler is never assigned, so it keeps its initial value 0, the texture unit that is active
   by default and where main binds the picture. */
static const char* kFragment = "#version 330 core\n"
                               "in vec2 uv;\n"
                               "uniform sampler2D picture;\n"
                               "out vec4 colour;\n"
                               "void main() { colour = texture(picture, uv); }\n";

static unsigned Shader(GetProc get, unsigned kind, const char* source)
{
    /* The null length array below makes OpenGL read the source up to its terminating zero. */
    const unsigned shader = ((CreateShaderFn)get("glCreateShader"))(kind);
    ((ShaderSourceFn)get("glShaderSource"))(shader, 1, &source, 0);
    ((UintFn)get("glCompileShader"))(shader);
    return shader;
}

int main(void)
{
    if (SDL_Init(kInitVideo) != 0)
        return 1;
    /* SDL reads these attributes when it creates the window and context, so they must be set
       before both. */
    SDL_GL_SetAttribute(kContextMajorVersion, 3);
    SDL_GL_SetAttribute(kContextMinorVersion, 3);
    SDL_GL_SetAttribute(kContextProfileMask, kProfileCore);
    SDL_GL_SetAttribute(kDoubleBuffer, 1);
    void* window = SDL_CreateWindow("anchor", kCentred, kCentred, kWidth, kHeight, kWindowOpenGl);
    if (!window)
        return 1;
    void* context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    const GetProc get = (GetProc)SDL_GL_GetProcAddress;

    const unsigned program = ((CreateProgramFn)get("glCreateProgram"))();
    ((AttachShaderFn)get("glAttachShader"))(program, Shader(get, GL_VERTEX_SHADER, kVertex));
    ((AttachShaderFn)get("glAttachShader"))(program, Shader(get, GL_FRAGMENT_SHADER, kFragment));
    ((UintFn)get("glLinkProgram"))(program);
    ((UintFn)get("glUseProgram"))(program);

    /* Four x, y corners in strip order: the first three make one triangle, the last three the
       other. It must stay an array, since sizeof gives the upload its 32 bytes. */
    static const float quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    /* A core context needs a bound vertex array before attributes are set, and the attribute
       records the buffer bound at that time. */
    unsigned array = 0, buffer = 0, texture = 0;
    ((GenFn)get("glGenVertexArrays"))(1, &array);
    ((UintFn)get("glBindVertexArray"))(array);
    ((GenFn)get("glGenBuffers"))(1, &buffer);
    ((BindFn)get("glBindBuffer"))(GL_ARRAY_BUFFER, buffer);
    ((BufferDataFn)get("glBufferData"))(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    ((VertexAttribPointerFn)get("glVertexAttribPointer"))(0, 2, GL_FLOAT, 0, 0, 0);
    ((UintFn)get("glEnableVertexAttribArray"))(0);

    /* A picture with something in it, so no driver can take a shortcut. */
    unsigned* pixels = malloc(sizeof(unsigned) * kWidth * kHeight);
    if (!pixels)
        return 1;
    /* The unsigned product wraps at 32 bits and the shift clears the top byte for the opaque
       alpha: i = 1 gives 0x9E3779B1, then 0x009E3779, then 0xFF9E3779. */
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = 0xFF000000u | (unsigned)(i * 2654435761u >> 8);
    ((GenFn)get("glGenTextures"))(1, &texture);
    ((BindFn)get("glBindTexture"))(GL_TEXTURE_2D, texture);
    ((TexParameteriFn)get("glTexParameteri"))(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    ((TexParameteriFn)get("glTexParameteri"))(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ((TexImage2DFn)get("glTexImage2D"))(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                                        pixels);
    /* glTexImage2D has read the pixels by the time it returns, so the copy can go before the draw. */
    free(pixels);

    ((ViewportFn)get("glViewport"))(0, 0, kWidth, kHeight);
    ((ClearColorFn)get("glClearColor"))(0.0f, 0.0f, 0.0f, 1.0f);
    ((UintFn)get("glClear"))(GL_COLOR_BUFFER_BIT);
    ((DrawArraysFn)get("glDrawArrays"))(GL_TRIANGLE_STRIP, 0, 4);
    /* With the probe preloaded, this call lands in its replacement, which can end the process
       here; the teardown below then never runs. */
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
