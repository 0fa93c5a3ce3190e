#include "platform/gpu/ShaderCompiler.h"

#include "platform/gpu/HlslInitializers.h"
#include "platform/gpu/HlslToSpirv.h"
#include "platform/gpu/SpirvToGlsl.h"
#include "platform/process/RunIsolated.h"

#include <mutex>

namespace kt::platform::gpu {
namespace {

const int kCompileTimeoutMilliseconds = 10000;

bool Compile(const std::string& hlsl, const std::string& entryPoint, CompiledShader& out, std::string& error)
{
    std::vector<uint32_t> spirv;
    std::string frontEndWarnings;
    if (!CompileHlslToSpirv(hlsl, entryPoint, spirv, frontEndWarnings, error))
        return false;

    // Initialisers of constants are lost on the way to SPIR-V; read them from the source.
    std::vector<HlslInitializer> initializers;
    if (hlsl.find('=') != std::string::npos) {
        const std::string preprocessed = PreprocessHlsl(hlsl);
        initializers = FindGlobalInitializers(preprocessed.empty() ? hlsl : preprocessed);
    }

    out.warnings = frontEndWarnings;
    return TranslateSpirvToGlsl(std::move(spirv), initializers, out, error);
}

// The front end builds its tables of built-in functions on first use. Building them here,
// from a known source, lets every trial child inherit them instead of building its own.
void WarmUpOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CompiledShader ignored;
        std::string ignoredError;
        Compile("float4 main() : COLOR { return 0; }", "main", ignored, ignoredError);
    });
}

} // namespace

bool CompileHlslPixelShader(const std::string& hlsl, const std::string& entryPoint, CompiledShader& out,
                            std::string& error)
{
    out = CompiledShader();
    error.clear();

    WarmUpOnce();
    // The HLSL front end crashes on some malformed sources (a broken array size, for one).
    // A trial run in a child process turns that into an error; only a source that compiles
    // there without crashing is compiled here.
    const IsolatedOutcome trial = RunIsolated(
        [&] {
            CompiledShader ignored;
            std::string ignoredError;
            Compile(hlsl, entryPoint, ignored, ignoredError);
        },
        kCompileTimeoutMilliseconds);
    if (trial == IsolatedOutcome::Crashed) {
        error = "the shader compiler crashed on this source";
        return false;
    }
    if (trial == IsolatedOutcome::TimedOut) {
        error = "the shader compiler did not finish within " + std::to_string(kCompileTimeoutMilliseconds / 1000)
                + " seconds";
        return false;
    }

    CompiledShader result;
    if (!Compile(hlsl, entryPoint, result, error))
        return false;
    out = std::move(result);
    return true;
}

} // namespace kt::platform::gpu
