/*
 * Drives glslang to turn an HLSL fragment shader into SPIR-V, or to run its preprocessor alone.
 * Both entry points start the library through InitializeOnce and set up their shader with
 * Configure, so they read the source under the same version and targets. Compiling goes through
 * parse, link, IO mapping and code generation in that order, and a stage that fails fills error
 * and ends the run.
 */
#include "platform/gpu/HlslToSpirv.h"

#include <climits>
#include <mutex>

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

namespace kt::platform::gpu {
namespace {

// DX9 compatibility makes sampler2D/tex2D and the DX9 semantics (COLOR, VPOS) work.
const EShMessages kMessages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules);
const int kHlslVersion = 100;

void InitializeOnce()
{
    static std::once_flag once;
    // Threads that arrive during the first call wait until the library is ready.
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

// The shader keeps the pointers it is given, not a copy of the text. That is why text and length
// are the caller's variables: they and hlsl have to live until parsing or preprocessing is done.
void Configure(glslang::TShader& shader, const std::string& hlsl, const char*& text, int& length)
{
    text = hlsl.data();
    length = static_cast<int>(hlsl.size());
    shader.setStringsWithLengths(&text, &length, 1);
    shader.setEnvInput(glslang::EShSourceHlsl, EShLangFragment, glslang::EShClientOpenGL, kHlslVersion);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
}

std::string Trimmed(const std::string& text)
{
    // Only the end is trimmed; text made of blanks alone becomes empty.
    const size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

bool CompileHlslToSpirv(const std::string& hlsl, const std::string& entryPoint, std::vector<uint32_t>& spirv,
                        std::string& warnings, std::string& error)
{
    if (hlsl.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "empty shader source";
        return false;
    }
    // Configure hands the length over as an int, so a longer source would not fit.
    if (hlsl.size() > static_cast<size_t>(INT_MAX)) {
        error = "shader source too large";
        return false;
    }
    if (entryPoint.empty()) {
        error = "no entry point given";
        return false;
    }
    InitializeOnce();

    glslang::TShader shader(EShLangFragment);
    const char* text = nullptr;
    int length = 0;
    Configure(shader, hlsl, text, length);
    shader.setEntryPoint(entryPoint.c_str());
    shader.setEnvTargetHlslFunctionality1(); // keeps the semantics as UserSemantic decorations
    shader.setHlslIoMapping(true);           // register(s#) gives the binding
    // Resources and inputs without an explicit number get one when mapIO runs, so these options
    // have to be set before parsing.
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    if (!shader.parse(GetDefaultResources(), kHlslVersion, false, kMessages)) {
        error = Trimmed(shader.getInfoLog());
        return false;
    }

    // The program refers to the shader, so it is declared after it and destroyed first.
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(kMessages) || !program.mapIO()) {
        const std::string log = program.getInfoLog();
        // A missing entry point gets a short message with its name; other failures keep the log.
        error = log.find("Entry point not found") != std::string::npos
                    ? "entry point \"" + entryPoint + "\" not found"
                    : Trimmed(log);
        return false;
    }
    const glslang::TIntermediate* intermediate = program.getIntermediate(EShLangFragment);
    if (intermediate == nullptr) {
        error = "no fragment stage after linking";
        return false;
    }

    // With the optimiser on, HLSL gets its legalisation passes (samplers passed to functions).
    glslang::SpvOptions options;
    options.disableOptimizer = false;
    spv::SpvBuildLogger logger;
    // Cleared so that the check for empty output below speaks for this run, not for what the
    // caller passed in. Failures before this point leave spirv and warnings untouched.
    spirv.clear();
    glslang::GlslangToSpv(*intermediate, spirv, &logger, &options);
    warnings = Trimmed(logger.getAllMessages());
    if (spirv.empty()) {
        error = "no SPIR-V generated" + (warnings.empty() ? std::string() : ": " + warnings);
        return false;
    }
    return true;
}

std::string PreprocessHlsl(const std::string& hlsl)
{
    InitializeOnce();
    glslang::TShader shader(EShLangFragment);
    const char* text = nullptr;
    int length = 0;
    Configure(shader, hlsl, text, length);
    // Refuses #include, so the source has to come with its includes already in place.
    glslang::TShader::ForbidIncluder includer;
    std::string output;
    if (!shader.preprocess(GetDefaultResources(), kHlslVersion, ENoProfile, false, false, kMessages, &output, includer))
        return std::string();
    return output;
}

} // namespace kt::platform::gpu
