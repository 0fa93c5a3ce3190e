/*
 * Turns a SPIR-V pixel shader into GLSL 330 text and records what the device must bind to it.
 * TranslateSpirvToGlsl builds one Translation per module, and its Run sets the options, collects
 * the resources, then lets the Bind methods check and rename them inside the cross compiler. Only
 * after that is the GLSL generated, since names and decorations must be in place by then.
 * WidenInputs comes last because it edits the finished text. The steps share the cross compiler,
 * the caller's CompiledShader and one error message, and the first failing step ends the run.
 */
#include "platform/gpu/SpirvToGlsl.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <spirv_cross/spirv_glsl.hpp>

namespace kt::platform::gpu {
namespace {

const uint32_t kMaxSamplers = 16; // sampler registers s0..s15
// One register holds four 4-byte floats.
const size_t kRegisterBytes = 16;

// An input of fewer than four components, noted by BindInputs so that WidenInputs can rewrite its
// declaration once the GLSL text exists.
struct NarrowInput {
    std::string semantic;
    uint32_t components;
};

// Translation state over one SPIR-V module; throws spirv_cross::CompilerError on
// what the cross compiler cannot express, and reports our own limits through Fail.
class Translation {
public:
    Translation(std::vector<uint32_t> spirv, CompiledShader& out)
        : m_compiler(std::move(spirv))
        , m_out(out)
    {
    }

    // Fills m_out step by step, so after a failure it may hold part of a result;
    // CompileHlslPixelShader passes a local object and hands it on only on success.
    bool Run(const std::vector<HlslInitializer>& initializers, std::string& error)
    {
        spirv_cross::CompilerGLSL::Options options = m_compiler.get_common_options();
        options.version = 330;
        options.es = false;
        options.vulkan_semantics = false;
        options.enable_420pack_extension = false; // units are set by the device, not by layout(binding)
        m_compiler.set_common_options(options);

        // Listed before combining, so that the combined samplers show up only once below.
        const spirv_cross::ShaderResources resources = m_compiler.get_shader_resources();
        m_compiler.build_combined_image_samplers();
        const bool bound = BindConstants(resources, initializers) && BindSamplers(resources)
                           && BindInputs(resources) && BindOutputs(resources);
        if (bound)
            m_out.glsl = m_compiler.compile();
        // WidenInputs searches the generated text, so it must not run when binding failed and no
        // text was made.
        if (!bound || !WidenInputs()) {
            error = m_error;
            return false;
        }
        return true;
    }

private:
    // Returns false whatever the message, so that a check can report and leave in one statement;
    // Run copies the message out.
    bool Fail(const std::string& error)
    {
        m_error = error;
        return false;
    }

    // Appends on a new line, because out.warnings may already hold the front end's messages.
    void Warn(const std::string& warning)
    {
        if (!m_out.warnings.empty())
            m_out.warnings += '\n';
        m_out.warnings += warning;
    }

    // The global constants become one vec4 array indexed by register.
    bool BindConstants(const spirv_cross::ShaderResources& resources,
                       const std::vector<HlslInitializer>& initializers)
    {
        // Globals arrive as a single uniform block, so a second one means the source declared its
        // own buffers, which one register array cannot represent.
        if (!resources.storage_buffers.empty() || resources.uniform_buffers.size() > 1)
            return Fail("constant buffers are not supported; declare constants as globals");
        if (resources.uniform_buffers.empty())
            return true;
        const spirv_cross::Resource& block = resources.uniform_buffers.front();
        const spirv_cross::SPIRType& type = m_compiler.get_type(block.base_type_id);
        for (uint32_t i = 0; i < type.member_types.size(); ++i) {
            const spirv_cross::SPIRType& member = m_compiler.get_type(type.member_types[i]);
            const std::string& name = m_compiler.get_member_name(type.self, i);
            if (member.basetype != spirv_cross::SPIRType::Float && member.basetype != spirv_cross::SPIRType::Struct)
                return Fail("constant \"" + name + "\" is not a float; only float constants are supported");
        }

        // Rounds up to whole registers: a block of 20 bytes gives (20 + 15) / 16 = 2 registers and
        // 8 default floats, which start at 0.
        const size_t size = m_compiler.get_declared_struct_size(type);
        m_out.constantRegisterCount = static_cast<int>((size + kRegisterBytes - 1) / kRegisterBytes);
        m_out.constantDefaults.assign(static_cast<size_t>(m_out.constantRegisterCount) * 4, 0.0f);
        for (uint32_t i = 0; i < type.member_types.size(); ++i) {
            const std::string& name = m_compiler.get_member_name(type.self, i);
            const size_t offset = m_compiler.type_struct_member_offset(type, i);
            const size_t end = offset + m_compiler.get_declared_struct_member_size(type, i);
            // The first register is rounded down and the end rounded up. A float at byte 20 ends
            // at 24, so it gets register 1 and a count of (24 + 15) / 16 - 1 = 1. Small constants
            // packed into one register report the same register.
            const int first = static_cast<int>(offset / kRegisterBytes);
            m_out.constants.push_back(
                {name, first, static_cast<int>((end + kRegisterBytes - 1) / kRegisterBytes) - first});
            const auto initializer = std::find_if(initializers.begin(), initializers.end(),
                                                  [&](const HlslInitializer& found) { return found.name == name; });
            if (initializer != initializers.end())
                WriteDefault(type, i, *initializer);
        }

        // Flattening replaces the uniform block with a plain vec4 array. Variable and block type
        // both get the array's name, so the GLSL uses it whichever of the two it is taken from.
        m_compiler.set_name(block.id, kConstantArrayName);
        m_compiler.set_name(block.base_type_id, kConstantArrayName);
        m_compiler.flatten_buffer_block(block.id);
        return true;
    }

    // Places the initialiser's numbers where the member lives in the register file. The
    // numbers come in source order: array elements, then matrix rows, then components; a
    // source matrix row is a SPIR-V column.
    void WriteDefault(const spirv_cross::SPIRType& block, uint32_t index, const HlslInitializer& initializer)
    {
        const spirv_cross::SPIRType& type = m_compiler.get_type(block.member_types[index]);
        const std::string quoted = "\"" + initializer.name + "\"";
        // Returning here leaves the zeros that BindConstants assigned, so an unread initialiser
        // costs a warning and not the shader.
        if (!initializer.literal) {
            Warn("the initial value of " + quoted + " is not a list of numbers; it starts at 0");
            return;
        }
        // Without a literal size, type.array[0] holds an ID and not a length, so it must not be
        // used as an element count below.
        if (type.basetype == spirv_cross::SPIRType::Struct || type.array.size() > 1
            || (type.array.size() == 1 && !type.array_size_literal[0])) {
            Warn("the initial value of " + quoted + " is not used; it starts at 0");
            return;
        }
        // Strides are asked for only on arrays and matrices, since other members carry no such
        // decoration and the query would throw.
        const size_t elements = type.array.empty() ? 1 : type.array[0];
        const size_t arrayStride = type.array.empty() ? 0 : m_compiler.type_struct_member_array_stride(block, index);
        const size_t matrixStride = type.columns > 1 ? m_compiler.type_struct_member_matrix_stride(block, index) : 0;
        // The decoration decides how a matrix lies in memory, not the order of the numbers in the
        // source.
        const bool rowMajor = m_compiler.has_member_decoration(block.self, index, spv::DecorationRowMajor);
        const size_t perElement = static_cast<size_t>(type.columns) * type.vecsize;
        const size_t expected = elements * perElement;

        std::vector<float> values = initializer.values;
        if (values.size() == 1 && expected > 1)
            values.assign(expected, values[0]); // a scalar fills every component
        // A wrong count only warns. With 3 numbers for a float4 the last component stays 0; with 5
        // the fifth is dropped by the loop's limit.
        if (values.size() != expected)
            Warn("the initial value of " + quoted + " has " + std::to_string(values.size()) + " numbers, "
                 + std::to_string(expected) + " expected");

        const size_t offset = m_compiler.type_struct_member_offset(block, index);
        // Splits the running number n into array element, SPIR-V column and component. For float
        // a[3] with a stride of 16, n = 2 is element 2, 32 bytes after the member's offset.
        for (size_t n = 0; n < std::min(values.size(), expected); ++n) {
            const size_t element = n / perElement;
            const size_t column = (n % perElement) / type.vecsize;
            const size_t component = n % type.vecsize;
            size_t byte = offset + element * arrayStride;
            // Take 2 columns of 3 components, a stride of 16 and offset 0: n = 5 is column 1,
            // component 2. Row-major puts it at 2 * 16 + 1 * 4 = 36, float 9; otherwise it goes to
            // 1 * 16 + 2 * 4 = 24, float 6.
            if (type.columns > 1)
                byte += rowMajor ? component * matrixStride + column * 4 : column * matrixStride + component * 4;
            else
                byte += component * 4;
            // Offsets are in bytes and the defaults in floats, hence the division; the test keeps
            // a write inside the register file.
            if (byte / 4 < m_out.constantDefaults.size())
                m_out.constantDefaults[byte / 4] = values[n];
        }
    }

    // Claims a texture unit for one sampler and gives it the name the device looks up.
    bool NameSampler(spirv_cross::ID id, uint32_t unit, const std::string& source)
    {
        // Checked before the resize below, so that a huge register number cannot grow the list.
        if (unit >= kMaxSamplers)
            return Fail("sampler \"" + source + "\" is on register s" + std::to_string(unit) + "; s0..s15 exist");
        // Registers skipped by the shader stay as empty names: a shader using only s2 gets three
        // entries, with the name in the last.
        if (m_out.samplerNames.size() <= unit)
            m_out.samplerNames.resize(unit + 1);
        if (!m_out.samplerNames[unit].empty())
            return Fail("sampler register s" + std::to_string(unit) + " is used twice");
        m_out.samplerNames[unit] = "kt_s" + std::to_string(unit);
        m_compiler.set_name(id, m_out.samplerNames[unit]);
        return true;
    }

    // Without a binding the register is 0, so two samplers that both lack one collide in
    // NameSampler.
    uint32_t Binding(spirv_cross::ID id) const
    {
        return m_compiler.has_decoration(id, spv::DecorationBinding)
                   ? m_compiler.get_decoration(id, spv::DecorationBinding)
                   : 0;
    }

    // DX9 samplers arrive combined; separate textures and samplers were combined above and
    // take the register of their texture.
    bool BindSamplers(const spirv_cross::ShaderResources& resources)
    {
        for (const spirv_cross::Resource& sampler : resources.sampled_images) {
            if (!m_compiler.get_type(sampler.type_id).array.empty())
                return Fail("sampler arrays are not supported (\"" + sampler.name + "\")");
            if (!NameSampler(sampler.id, Binding(sampler.id), sampler.name))
                return false;
        }
        // The combined sampler is what the GLSL declares, but the binding and source name sit on
        // its texture. One texture paired with two samplers therefore claims its register twice
        // and is refused.
        for (const spirv_cross::CombinedImageSampler& combined : m_compiler.get_combined_image_samplers()) {
            if (!m_compiler.get_type_from_variable(combined.image_id).array.empty())
                return Fail("texture arrays are not supported");
            if (!NameSampler(combined.combined_id, Binding(combined.image_id), m_compiler.get_name(combined.image_id)))
                return false;
        }
        return true;
    }

    // Normalises case and index, so that "color" and "COLOR0" both become "COLOR0" and compare as
    // equal. A variable without the decoration gives an empty string.
    std::string Semantic(spirv_cross::ID id) const
    {
        std::string semantic = m_compiler.get_decoration_string(id, spv::DecorationHlslSemanticGOOGLE);
        for (char& c : semantic)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!semantic.empty() && !std::isdigit(static_cast<unsigned char>(semantic.back())))
            semantic += '0';
        return semantic;
    }

    // "TEXCOORD3" with the prefix "TEXCOORD" gives 3; -1 when the semantic is another one.
    static int SemanticIndex(const std::string& semantic, const std::string& prefix)
    {
        // The prefix must be followed by one or two digits and nothing else, which also keeps
        // std::stoi from throwing: "COLOR12" gives 12, "COLOR123" gives -1.
        if (semantic.compare(0, prefix.size(), prefix) != 0 || semantic.size() == prefix.size()
            || semantic.size() > prefix.size() + 2
            || semantic.find_first_not_of("0123456789", prefix.size()) != std::string::npos)
            return -1;
        return std::stoi(semantic.substr(prefix.size()));
    }

    bool BindInputs(const spirv_cross::ShaderResources& resources)
    {
        for (const spirv_cross::Resource& input : resources.stage_inputs) {
            const std::string semantic = Semantic(input.id);
            if (semantic.empty())
                return Fail("input \"" + input.name + "\" has no semantic");
            // The fixed vertex path hands on colours and texture coordinates only.
            if (SemanticIndex(semantic, "COLOR") < 0 && SemanticIndex(semantic, "TEXCOORD") < 0)
                return Fail("input semantic " + semantic + " is not supported; use COLOR or TEXCOORD");
            const spirv_cross::SPIRType& type = m_compiler.get_type(input.type_id);
            if (type.basetype != spirv_cross::SPIRType::Float || type.columns != 1 || !type.array.empty())
                return Fail("input \"" + input.name + "\" (" + semantic + ") must be a float vector");
            // The GLSL name is built from the semantic alone, so a repeated semantic would declare
            // the same input twice.
            for (const ShaderInput& known : m_out.inputs) {
                if (known.semantic == semantic)
                    return Fail("input semantic " + semantic + " is used twice");
            }
            m_out.inputs.push_back({semantic, "kt_" + semantic});
            // A full vec4 can take its final name now. A narrower one gets a temporary kt_in_ name
            // that WidenInputs can find in the text.
            if (type.vecsize == 4) {
                m_compiler.set_name(input.id, "kt_" + semantic);
            } else {
                m_compiler.set_name(input.id, "kt_in_" + semantic);
                m_narrowInputs.push_back({semantic, type.vecsize});
            }
        }
        return true;
    }

    // Colour outputs go to the location of their index; DEPTH writes the fragment depth.
    bool BindOutputs(const spirv_cross::ShaderResources& resources)
    {
        for (const spirv_cross::Resource& output : resources.stage_outputs) {
            const std::string semantic = Semantic(output.id);
            // Semantic has added the index, so this matches a plain DEPTH too.
            if (semantic == "DEPTH0") {
                m_compiler.set_decoration(output.id, spv::DecorationBuiltIn, spv::BuiltInFragDepth);
                continue;
            }
            // COLOR1 and SV_TARGET1 both lead to location 1.
            int location = SemanticIndex(semantic, "COLOR");
            if (location < 0)
                location = SemanticIndex(semantic, "SV_TARGET");
            if (location < 0)
                return Fail("output semantic " + semantic + " is not supported; use COLOR or DEPTH");
            m_compiler.set_decoration(output.id, spv::DecorationLocation, static_cast<uint32_t>(location));
            m_compiler.set_name(output.id, "kt_Target" + std::to_string(location));
        }
        return true;
    }

    // A narrower input is declared as vec4 and read through a swizzle, so that the
    // varyings match the vertex shader's vec4 outputs by type as well as by name.
    bool WidenInputs()
    {
        for (const NarrowInput& input : m_narrowInputs) {
            const std::string glslType = input.components == 1 ? "float" : "vec" + std::to_string(input.components);
            // The closing semicolon keeps TEXCOORD1 from matching the declaration of TEXCOORD10.
            const std::string declaration = "in " + glslType + " kt_in_" + input.semantic + ";";
            const size_t at = m_out.glsl.find(declaration);
            if (at == std::string::npos)
                return Fail("the GLSL input for " + input.semantic + " was not found");
            // For a two-component TEXCOORD0, "in vec2 kt_in_TEXCOORD0;" becomes "in vec4
            // kt_TEXCOORD0;" and a macro that turns kt_in_TEXCOORD0 into (kt_TEXCOORD0.xy). The
            // shader body keeps the old name and needs no edit.
            m_out.glsl.replace(at, declaration.size(),
                               "in vec4 kt_" + input.semantic + ";\n#define kt_in_" + input.semantic + " (kt_"
                                   + input.semantic + "." + std::string("xyzw").substr(0, input.components) + ")");
        }
        return true;
    }

    spirv_cross::CompilerGLSL m_compiler;
    // Owned by the caller and must outlive this object.
    CompiledShader& m_out;
    std::vector<NarrowInput> m_narrowInputs;
    std::string m_error;
};

} // namespace

bool TranslateSpirvToGlsl(std::vector<uint32_t> spirv, const std::vector<HlslInitializer>& initializers,
                          CompiledShader& out, std::string& error)
{
    // The constructor already parses the module and can throw, so it belongs inside the try;
    // exceptions derived from std::exception become an error text here.
    try {
        Translation translation(std::move(spirv), out);
        return translation.Run(initializers, error);
    } catch (const std::exception& e) {
        error = std::string("GLSL translation failed: ") + e.what();
        return false;
    }
}

} // namespace kt::platform::gpu
