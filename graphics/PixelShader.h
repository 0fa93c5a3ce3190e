#pragma once
#include "platform/gpu/Resources.h"
#include "platform/gpu/ShaderCompiler.h"

#include <cstddef>
#include <memory>
#include <string>

namespace kt::graphics {

// A shader's compiled code; its address is the shader's identity in the shader map.
using CShaderCode = platform::gpu::CompiledShader;

// The constants' initial values, which SetDefaults writes to the device.
struct CShaderConstantTable {
    std::vector<float> Defaults; // four floats a register, from register 0
};

// A pixel shader compiled at load time from an HLSL file read through the file system.
// It takes effect while it is on the renderer's pixel-shader stack.
class CPixelShader {
public:
    CPixelShader() = default;
    virtual ~CPixelShader();
    CPixelShader(const CPixelShader&) = delete;
    CPixelShader& operator=(const CPixelShader&) = delete;

    // Compiles the file and creates its device shader; a shader can be loaded again.
    bool LoadShader(const char* path, const char* entryPoint, const char* profile);
    void Release();
    // Writes the constants' initial values to the device.
    void SetDefaults();

    const CShaderCode* GetCode() const { return m_Code.get(); }

private:
    std::unique_ptr<CShaderCode> m_Code;
    std::unique_ptr<CShaderConstantTable> m_ConstantTable;
};

// Compiles one pixel-shader entry point; profile must name a pixel profile ("ps_2_0").
bool CompileShader(const char* source, size_t length, const char* entryPoint, const char* profile,
                   std::unique_ptr<CShaderCode>& code, std::string& errors,
                   std::unique_ptr<CShaderConstantTable>& constantTable);

// The device shader the map holds for the code; null when it has none.
std::shared_ptr<platform::gpu::CPixelShader> FindDeviceShader(const CShaderCode* code);
// Every device shader of the map is released; the code stays.
void ReleaseDeviceShaders();
// Every map entry gets a new device shader from its code (when a device exists).
void RecreateDeviceShaders();

} // namespace kt::graphics
