#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt::platform::gpu {

// Front end of the shader compiler: DX9 HLSL pixel shader -> SPIR-V, keeping the input
// semantics as decorations. On failure returns false with the compiler's messages.
bool CompileHlslToSpirv(const std::string& hlsl, const std::string& entryPoint, std::vector<uint32_t>& spirv,
                        std::string& warnings, std::string& error);

// The source after the preprocessor, for reading what the front end does not keep.
// Empty when preprocessing fails.
std::string PreprocessHlsl(const std::string& hlsl);

} // namespace kt::platform::gpu
