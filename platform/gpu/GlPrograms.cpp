#include "platform/gpu/GlPrograms.h"

#include <vector>

namespace kt::platform::gpu::gl {
namespace {

// Vertex data hold pixel centres on whole coordinates; GL puts them on halves, hence
// the 0.5. Row 0 of every off-screen target is the top row, so render-target textures
// hold their rows as uploaded ones do; the window counts rows from the bottom, so a
// frame drawn straight into it is turned over here (uYDirection -1).
// Outputs carry the semantic names compiled pixel shaders read.
const char* const VertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aTexCoord;
uniform vec2 uTargetSize;
uniform float uYDirection;
out vec4 kt_COLOR0;
out vec4 kt_COLOR1;
out vec4 kt_TEXCOORD0;
void main()
{
    vec2 position = (aPosition.xy + 0.5) * 2.0 / uTargetSize - 1.0;
    gl_Position = vec4(position.x, position.y * uYDirection, 0.0, 1.0);
    kt_COLOR0 = aDiffuse;
    kt_COLOR1 = aSpecular;
    kt_TEXCOORD0 = vec4(aTexCoord, 0.0, 1.0);
}
)";

// Whether a shader compiled or a program linked; when not, error holds its log.
// GetValue and GetLog are the shader or the program pair of queries.
template <typename GetValue, typename GetLog>
bool Built(GLuint object, GLenum status, GetValue getValue, GetLog getLog, std::string& error)
{
    GLint ok = GL_FALSE;
    getValue(object, status, &ok);
    if (ok == GL_TRUE)
        return true;
    GLint length = 0;
    getValue(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    getLog(object, length, nullptr, log.data());
    error = log.data();
    return false;
}

GLuint CompileShader(GLenum kind, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (Built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, error))
        return shader;
    glDeleteShader(shader);
    return 0;
}

} // namespace

// Stage 0 of the fixed pipeline: op, arg1, arg2 for colour and alpha. Without a
// texture the texture argument is white, so an untextured draw shows its vertex colour.
const char* const FixedFragmentShader = R"(#version 330 core
in vec4 kt_COLOR0;
in vec4 kt_TEXCOORD0;
uniform sampler2D uTexture0;
uniform bool uHasTexture;
uniform ivec3 uColorStage;
uniform ivec3 uAlphaStage;
layout(location = 0) out vec4 kt_Target0;
vec4 Argument(int argument, vec4 texel)
{
    return argument == 2 ? texel : kt_COLOR0;
}
vec4 Operation(ivec3 stage, vec4 texel)
{
    vec4 a = Argument(stage.y, texel);
    vec4 b = Argument(stage.z, texel);
    if (stage.x == 2) return a;
    if (stage.x == 3) return b;
    if (stage.x == 4) return a * b;
    return kt_COLOR0;
}
void main()
{
    vec4 texel = uHasTexture ? texture(uTexture0, kt_TEXCOORD0.xy) : vec4(1.0);
    kt_Target0 = vec4(Operation(uColorStage, texel).rgb, Operation(uAlphaStage, texel).a);
}
)";

GLuint LinkProgram(const std::string& fragmentSource, std::string& error)
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, VertexShader, error);
    if (!vertex)
        return 0;
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource.c_str(), error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (Built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, error))
        return program;
    glDeleteProgram(program);
    return 0;
}

} // namespace kt::platform::gpu::gl
