/*
 * Compiles pixel shaders from source files and keeps their device shaders in one process-wide map,
 * keyed by the address of the compiled code. Each CPixelShader owns its code and constant table,
 * while the map holds the device's side. LoadShader compiles, creates and registers, and
 * FindDeviceShader looks up by code. ReleaseDeviceShaders empties the entries but keeps the keys,
 * so RecreateDeviceShaders can rebuild them on the current device without compiling again.
 */
#include "graphics/PixelShader.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "graphics/Direct3DDevice.h"

#include <cstring>
#include <map>

namespace kt::graphics {

namespace gpu = platform::gpu;

namespace {

using ShaderMap = std::map<const CShaderCode*, std::shared_ptr<gpu::CPixelShader>>;

// One per process, from the first use to the end.
ShaderMap& Shaders()
{
    static ShaderMap* shaders = new ShaderMap();
    return *shaders;
}

std::shared_ptr<gpu::CPixelShader> CreateDeviceShader(gpu::CDevice& device, const CShaderCode& code)
{
    std::shared_ptr<gpu::CPixelShader> shader;
    std::string error;
    if (gpu::Failed(device.CreatePixelShader(code, shader, &error))) {
        core::CLog::Instance().Print("graphics", core::LogError, "CreatePixelShader failed");
        if (!error.empty())
            core::CLog::Instance().Print("graphics", core::LogError, "%s", error.c_str());
        return nullptr;
    }
    return shader;
}

} // namespace

CPixelShader::~CPixelShader()
{
    Release();
}

bool CPixelShader::LoadShader(const char* path, const char* entryPoint, const char* profile)
{
    // The old shader goes first, so a failed load leaves none registered for this object.
    Release();
    gpu::CDevice* device = CDirect3DDevice::Instance().GetDevice();
    if (!device)
        return false;
    core::CFileSystem& files = core::CFileSystem::Instance();
    uint32_t size = 0;
    const uint8_t* source = files.ReadFile(path, size);
    if (!source)
        return false;
    std::string errors;
    const bool compiled = CompileShader(reinterpret_cast<const char*>(source), size, entryPoint, profile, m_Code,
                                        errors, m_ConstantTable);
    // CompileShader works on a string copy of the source, so the file's buffer can go back here on
    // success and failure alike.
    files.ReleaseFile(source);
    if (!compiled) {
        if (!errors.empty())
            core::CLog::Instance().Print("graphics", core::LogError, "LoadShader failed: %s", errors.c_str());
        return false;
    }
    if (!m_Code->warnings.empty())
        core::CLog::Instance().Print("graphics", core::LogWarning, "%s: %s", path, m_Code->warnings.c_str());
    std::shared_ptr<gpu::CPixelShader> shader = CreateDeviceShader(*device, *m_Code);
    if (!shader)
        return false;
    Shaders()[m_Code.get()] = std::move(shader);
    return true;
}

void CPixelShader::Release()
{
    m_ConstantTable.reset();
    if (m_Code) {
        // Erased before the code is freed: RecreateDeviceShaders reads through the keys, and an
        // entry outliving its code would lead it into freed memory.
        Shaders().erase(m_Code.get());
        m_Code.reset();
    }
}

void CPixelShader::SetDefaults()
{
    gpu::CDevice* device = CDirect3DDevice::Instance().GetDevice();
    if (!device || !m_ConstantTable || m_ConstantTable->Defaults.empty())
        return;
    // Four floats fill one register, so 12 defaults are written to registers 0 to 2.
    const auto registers = static_cast<uint32_t>(m_ConstantTable->Defaults.size() / 4);
    device->SetPixelShaderConstantF(0, m_ConstantTable->Defaults.data(), registers);
}

bool CompileShader(const char* source, size_t length, const char* entryPoint, const char* profile,
                   std::unique_ptr<CShaderCode>& code, std::string& errors,
                   std::unique_ptr<CShaderConstantTable>& constantTable)
{
    // Both outputs are emptied first and filled only after the compile has succeeded, so a failure
    // leaves them null.
    code.reset();
    constantTable.reset();
    if (!source || !entryPoint || !profile || std::strncmp(profile, "ps_", 3) != 0) {
        errors = std::string("not a pixel shader profile: ") + (profile ? profile : "(none)");
        return false;
    }
    auto compiled = std::make_unique<CShaderCode>();
    if (!gpu::CompileHlslPixelShader(std::string(source, length), entryPoint, *compiled, errors))
        return false;
    constantTable = std::make_unique<CShaderConstantTable>();
    constantTable->Defaults = compiled->constantDefaults;
    code = std::move(compiled);
    return true;
}

std::shared_ptr<gpu::CPixelShader> FindDeviceShader(const CShaderCode* code)
{
    if (!code)
        return nullptr;
    const ShaderMap& shaders = Shaders();
    const auto found = shaders.find(code);
    // Also null for a registered code whose device shader has been released or could not be
    // created again.
    return found != shaders.end() ? found->second : nullptr;
}

void ReleaseDeviceShaders()
{
    for (auto& entry : Shaders())
        entry.second.reset();
}

void RecreateDeviceShaders()
{
    gpu::CDevice* device = CDirect3DDevice::Instance().GetDevice();
    if (!device)
        return;
    // A failed creation is logged and leaves that entry null; the others are still rebuilt.
    for (auto& entry : Shaders())
        entry.second = CreateDeviceShader(*device, *entry.first);
}

} // namespace kt::graphics
