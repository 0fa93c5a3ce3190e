#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/HlslInitializers.h"
#include "platform/gpu/ShaderCompiler.h"

namespace kt::platform::gpu {

// Back end of the shader compiler: SPIR-V from the HLSL front end -> GLSL 330 with the
// names and layout described in ShaderCompiler.h. The initialisers give the constants'
// defaults. Fills out.glsl, samplerNames, constants, constantDefaults and inputs.
bool TranslateSpirvToGlsl(std::vector<uint32_t> spirv, const std::vector<HlslInitializer>& initializers,
                          CompiledShader& out, std::string& error);

} // namespace kt::platform::gpu
