#pragma once
#include <string>
#include <vector>

namespace kt::platform::gpu {

// Compiles DX9-style HLSL pixel shaders to GLSL 330 at load time.
//
// What the GLSL offers the device:
// - Float constants are one array "uniform vec4 kt_c[N]" whose element i is register c<i>:
//   SetPixelShaderConstantF(reg, values, count) writes a register file and the device
//   uploads kt_c[0..N) with glUniform4fv. A register(c#) annotation keeps its register;
//   other constants are packed after each other as in a constant buffer. Only float
//   constants are accepted; constantDefaults holds what SetDefaults writes.
// - Samplers are "uniform samplerXX kt_s<n>" for sampler register s<n>; the device sets
//   each to texture unit n once after linking.
// - Inputs are "in vec4 kt_<SEMANTIC>" (kt_COLOR0, kt_COLOR1, kt_TEXCOORD0, ...) whatever
//   their width in the source, so one vertex shader with vec4 outputs of those names links
//   with every pixel shader; only COLOR and TEXCOORD inputs are accepted. Outputs are
//   kt_Target<n> at location n for COLOR<n>; DEPTH writes gl_FragDepth.

inline constexpr const char* kConstantArrayName = "kt_c";

struct ShaderConstant {
    std::string name; // as declared in the HLSL source
    int firstRegister = 0;
    int registerCount = 0;
};

struct ShaderInput {
    std::string semantic; // upper case with its index: "COLOR0", "TEXCOORD0"
    std::string name;     // the GLSL input: "kt_" + semantic
};

struct CompiledShader {
    std::string glsl;
    std::vector<std::string> samplerNames; // index = sampler register = texture unit; "" = unused
    std::vector<ShaderConstant> constants;
    int constantRegisterCount = 0;          // N of kt_c; 0 when the shader has no constants
    std::vector<float> constantDefaults;    // 4 * constantRegisterCount floats: the initialisers
    std::vector<ShaderInput> inputs;
    std::string warnings;                   // empty, or one line per thing worth logging
};

// Compiles the pixel shader whose entry function is entryPoint.
// On failure returns false and error holds the compiler's messages. Each source is first
// compiled in a forked child, since the front end crashes on some malformed sources; call
// from one thread at a time.
bool CompileHlslPixelShader(const std::string& hlsl, const std::string& entryPoint, CompiledShader& out,
                            std::string& error);

} // namespace kt::platform::gpu
