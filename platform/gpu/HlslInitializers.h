#pragma once
#include <string>
#include <vector>

namespace kt::platform::gpu {

// The initial value a global shader variable is declared with.
// The SPIR-V front end drops the initialisers of uniform globals, yet they are the defaults
// a shader's constant table writes to the device, so they are read from the source text.
struct HlslInitializer {
    std::string name;
    std::vector<float> values; // in declaration order: array elements, rows, components
    bool literal = true;       // false when the value is an expression we do not evaluate
};

// Finds the global declarations with an initialiser in preprocessed HLSL text.
// Only lists of number literals (bare, in braces or in a constructor such as float4(...))
// give values; anything else is listed with literal = false.
std::vector<HlslInitializer> FindGlobalInitializers(const std::string& source);

} // namespace kt::platform::gpu
