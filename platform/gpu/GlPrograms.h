#pragma once
#include <epoxy/gl.h>

#include <string>

// The device's GLSL: one vertex shader for the pre-transformed vertex, the fixed
// fragment shader that stands in for texture stage 0, and linking either or a compiled
// pixel shader into a program.
namespace kt::platform::gpu::gl {

// Vertex attribute locations.
enum : GLuint { AttribPosition = 0, AttribDiffuse = 1, AttribSpecular = 2, AttribTexCoord = 3 };

extern const char* const FixedFragmentShader;

// 0 on failure, with the compile or link log in error.
GLuint LinkProgram(const std::string& fragmentSource, std::string& error);

} // namespace kt::platform::gpu::gl
