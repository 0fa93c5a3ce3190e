/*
 * Feeds small Direct3D 9 style HLSL pixel shaders to CompileHlslPixelShader and checks the GLSL
 * text together with the tables that describe it: samplers, constants, their defaults and the
 * inputs. The fixture holds one result and one error string; Compile fills them and the tests read
 * them afterwards, with Register cutting one float4 out of the flat list of defaults. Tests of
 * good shaders assert that the compile succeeded before they look at the result. The last tests
 * take the other path, where the call returns false, the error gives the reason and no GLSL
 * remains.
 */
#include "platform/gpu/ShaderCompiler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kt::platform::gpu {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The shader a game would push: texture times diffuse, inverted and tinted by a constant.
const char* const kTintShader = R"(
sampler2D s0;
float4 tint = {1, 0.5, 0.25, 1};
float4 main(float4 c : COLOR0, float2 t : TEXCOORD0) : COLOR0
{
    return (1 - tex2D(s0, t) * c) * tint;
}
)";

// GoogleTest builds a new fixture for each TEST_F, so no result carries over from one test to
// another. Within one test, however, repeated Compile calls share the same two members.
class ShaderCompilerTest : public ::testing::Test {
protected:
    bool Compile(const std::string& hlsl, const std::string& entry = "main")
    {
        return CompileHlslPixelShader(hlsl, entry, shader, error);
    }

    // The four floats of register c<index>.
    std::vector<float> Register(int index) const
    {
        // Defaults lie four floats to a register, so register 2 is floats 8 to 11. The iterators
        // are not bounds-checked: the list must hold at least index * 4 + 4 floats.
        const auto begin = shader.constantDefaults.begin() + index * 4;
        return std::vector<float>(begin, begin + 4);
    }

    CompiledShader shader;
    std::string error;
};

TEST_F(ShaderCompilerTest, TypicalDx9ShaderGivesGlsl330WithStableNames)
{
    ASSERT_TRUE(Compile(kTintShader)) << error;
    EXPECT_TRUE(error.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check: 0 on a match, npos otherwise. GLSL wants the version directive ahead of all
    // other code.
    EXPECT_EQ(shader.glsl.rfind("#version 330", 0), 0u) << shader.glsl;
    EXPECT_THAT(shader.glsl, HasSubstr("uniform sampler2D kt_s0;"));
    EXPECT_THAT(shader.glsl, HasSubstr("uniform vec4 kt_c[1];"));
    EXPECT_THAT(shader.glsl, HasSubstr("in vec4 kt_COLOR0;"));
    EXPECT_THAT(shader.glsl, HasSubstr("in vec4 kt_TEXCOORD0;"));
    EXPECT_THAT(shader.glsl, HasSubstr("layout(location = 0) out vec4 kt_Target0;"));
    EXPECT_THAT(shader.glsl, HasSubstr("void main()"));
    // GLSL 330 has neither layout(binding) nor the extension that would bring it.
    EXPECT_THAT(shader.glsl, Not(HasSubstr("binding")));
    EXPECT_THAT(shader.glsl, Not(HasSubstr("#extension")));

    EXPECT_EQ(shader.samplerNames, std::vector<std::string>{"kt_s0"});
    // ASSERT rather than EXPECT, because the lines below index the first element and must not run
    // on an empty list.
    ASSERT_EQ(shader.constants.size(), 1u);
    EXPECT_EQ(shader.constants[0].name, "tint");
    EXPECT_EQ(shader.constants[0].firstRegister, 0);
    EXPECT_EQ(shader.constants[0].registerCount, 1);
    EXPECT_EQ(shader.constantRegisterCount, 1);
    EXPECT_EQ(shader.constantDefaults, (std::vector<float>{1, 0.5f, 0.25f, 1}));
    ASSERT_EQ(shader.inputs.size(), 2u);
    EXPECT_EQ(shader.inputs[0].semantic, "COLOR0");
    EXPECT_EQ(shader.inputs[0].name, "kt_COLOR0");
    EXPECT_EQ(shader.inputs[1].semantic, "TEXCOORD0");
    EXPECT_TRUE(shader.warnings.empty()) << shader.warnings;
}

// Registers, sampler units, a struct input with DX9's bare COLOR, a named entry point and
// a helper that takes a sampler (which needs the front end's legalisation).
TEST_F(ShaderCompilerTest, RegistersSamplerUnitsAndStructInputs)
{
    // The register numbers leave gaps on purpose: units 0 and 2 and registers c0, c1 and c3 belong
    // to nothing, which shows that positions are kept and not packed.
    const char* const source = R"(
sampler2D base : register(s1);
sampler2D lut : register(s3);
float amount : register(c2) = 0.5;
float4x4 colorMatrix : register(c4) = {1,2,3,4, 5,6,7,8, 9,10,11,12, 13,14,15,16};
struct PS_IN { float4 col : COLOR; float2 uv : TEXCOORD0; };
float4 Lookup(sampler2D s, float2 at) { return tex2D(s, at); }
float4 ps_main(PS_IN i) : COLOR
{
    float4 c = tex2D(base, i.uv) * i.col;
    c.rgb = lerp(c.rgb, Lookup(lut, c.rg).rgb, amount);
    return mul(c, colorMatrix);
}
)";
    ASSERT_TRUE(Compile(source, "ps_main")) << error;
    // The position in the list is the sampler unit, so unused units below the highest one stay as
    // empty names. With s1 and s3 in use the list has four entries.
    EXPECT_EQ(shader.samplerNames, (std::vector<std::string>{"", "kt_s1", "", "kt_s3"}));
    EXPECT_THAT(shader.glsl, HasSubstr("uniform sampler2D kt_s1;"));
    EXPECT_THAT(shader.glsl, HasSubstr("uniform sampler2D kt_s3;"));
    // The array reaches up to the highest register in use, gaps included: colorMatrix fills c4 to
    // c7, which makes eight.
    EXPECT_THAT(shader.glsl, HasSubstr("uniform vec4 kt_c[8];"));
    EXPECT_THAT(shader.glsl, HasSubstr("kt_c[2].x")); // amount lives in c2.x

    ASSERT_EQ(shader.constants.size(), 2u);
    EXPECT_EQ(shader.constants[0].name, "amount");
    EXPECT_EQ(shader.constants[0].firstRegister, 2);
    EXPECT_EQ(shader.constants[1].name, "colorMatrix");
    EXPECT_EQ(shader.constants[1].firstRegister, 4);
    EXPECT_EQ(shader.constants[1].registerCount, 4);
    EXPECT_EQ(shader.constantRegisterCount, 8);
    EXPECT_EQ(Register(2), (std::vector<float>{0.5f, 0, 0, 0}));
    // Matrices are column-major by default: register c4+k holds column k.
    EXPECT_EQ(Register(4), (std::vector<float>{1, 5, 9, 13}));
    EXPECT_EQ(Register(7), (std::vector<float>{4, 8, 12, 16}));

    ASSERT_EQ(shader.inputs.size(), 2u);
    // The struct is flattened into one input per member, in member order, and the bare COLOR is
    // reported with index 0.
    EXPECT_EQ(shader.inputs[0].semantic, "COLOR0");
    EXPECT_EQ(shader.inputs[1].semantic, "TEXCOORD0");
}

// Narrow inputs are widened to vec4 so that they match the vertex shader's outputs.
TEST_F(ShaderCompilerTest, NarrowInputsAreDeclaredAsVec4)
{
    ASSERT_TRUE(Compile("float4 main(float2 t : TEXCOORD0, float3 c : color1) : COLOR"
                        " { return float4(c * t.x, t.y); }"))
        << error;
    EXPECT_THAT(shader.glsl, HasSubstr("in vec4 kt_TEXCOORD0;"));
    EXPECT_THAT(shader.glsl, HasSubstr("in vec4 kt_COLOR1;"));
    EXPECT_THAT(shader.glsl, Not(HasSubstr("in vec2")));
    EXPECT_THAT(shader.glsl, Not(HasSubstr("in vec3")));
    ASSERT_EQ(shader.inputs.size(), 2u);
    // The source spells it color1; the semantic comes back in upper case.
    EXPECT_EQ(shader.inputs[1].semantic, "COLOR1");
    EXPECT_TRUE(shader.constants.empty());
    EXPECT_EQ(shader.constantRegisterCount, 0);
    // With no constants the array must be left out altogether, as GLSL does not allow an array of
    // size zero.
    EXPECT_THAT(shader.glsl, Not(HasSubstr("kt_c")));
}

TEST_F(ShaderCompilerTest, DefaultsFollowTheSourceForms)
{
    const char* const source = R"(
#define HALF 0.5
uniform float4 a < string UIName = "A"; float UIMin = 0; > = float4(-1, 2.5e1, .25f, HALF);
vector<float, 4> b = 2;
float2 c[2] = { {1, 2}, {3, 4} };
float d = 1, e = -3;
float4 unset;
float4 computed = sin(1.0);
float4 main() : COLOR { return a + b + c[0].xyxy + c[1].xyxy + d + e + unset + computed; }
)";
    ASSERT_TRUE(Compile(source)) << error;
    // These constants ask for no register, so their places are the compiler's choice and the test
    // looks them up by name.
    const auto registerOf = [&](const std::string& name) {
        for (const ShaderConstant& constant : shader.constants) {
            if (constant.name == name)
                return constant.firstRegister;
        }
        // ADD_FAILURE records the failure without returning, so it can be used in a lambda that
        // gives back a value; the fatal macros need a void function. The 0 after it lets the
        // remaining checks run.
        ADD_FAILURE() << name << " is not a constant";
        return 0;
    };
    EXPECT_EQ(Register(registerOf("a")), (std::vector<float>{-1, 25, 0.25f, 0.5f}));
    EXPECT_EQ(Register(registerOf("b")), (std::vector<float>{2, 2, 2, 2}));
    // Array elements take a register each.
    EXPECT_EQ(Register(registerOf("c")), (std::vector<float>{1, 2, 0, 0}));
    EXPECT_EQ(Register(registerOf("c") + 1), (std::vector<float>{3, 4, 0, 0}));
    EXPECT_EQ(Register(registerOf("unset")), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(Register(registerOf("computed")), (std::vector<float>{0, 0, 0, 0}));
    // A default that is an expression does not fail the compile: the register stays zero and the
    // warning names the constant.
    EXPECT_THAT(shader.warnings, HasSubstr("\"computed\" is not a list of numbers"));

    // Scalars may share a register; each value is somewhere in its own.
    EXPECT_THAT(Register(registerOf("d")), ::testing::Contains(1.0f));
    EXPECT_THAT(Register(registerOf("e")), ::testing::Contains(-3.0f));
}

// Defaults land where the shader reads them: register rows for row_major, columns otherwise.
TEST_F(ShaderCompilerTest, MatrixDefaultsMatchWhatTheShaderReads)
{
    const char* const source = R"(
row_major float2x3 m : register(c0) = {1, 2, 3, 4, 5, 6};
float3x2 n : register(c2) = {1, 2, 3, 4, 5, 6};
float4 main() : COLOR { return float4(m[1], n[2].y); }
)";
    ASSERT_TRUE(Compile(source)) << error;
    // The row_major m puts its rows (1, 2, 3) and (4, 5, 6) in c0 and c1. The rows of n are (1,
    // 2), (3, 4) and (5, 6), so its columns (1, 3, 5) and (2, 4, 6) go to c2 and c3. The unused
    // fourth float of each register is zero.
    EXPECT_EQ(shader.constantDefaults, (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 1, 3, 5, 0, 2, 4, 6, 0}));
    // m[1] is row 1 = c1.xyz = (4, 5, 6); n[2].y is column 1, row 2 = c3.z = 6.
    EXPECT_THAT(shader.glsl, HasSubstr("vec4(kt_c[1].xyz, kt_c[3].z)"));
}

TEST_F(ShaderCompilerTest, OutputsGoToTheLocationOfTheirIndex)
{
    // The COLOR1 output is declared before COLOR0, so locations taken from declaration order would
    // come out swapped.
    ASSERT_TRUE(Compile("void main(float4 c : COLOR0, out float4 second : COLOR1, out float4 first : COLOR0,"
                        " out float depth : DEPTH) { first = c; second = c.bgra; depth = 0.5; }"))
        << error;
    EXPECT_THAT(shader.glsl, HasSubstr("layout(location = 0) out vec4 kt_Target0;"));
    EXPECT_THAT(shader.glsl, HasSubstr("layout(location = 1) out vec4 kt_Target1;"));
    EXPECT_THAT(shader.glsl, HasSubstr("gl_FragDepth = 0.5"));
}

// Separate textures and samplers are combined and take their texture's register.
TEST_F(ShaderCompilerTest, SeparateTextureAndSamplerAreCombined)
{
    ASSERT_TRUE(Compile("Texture2D tex : register(t1); SamplerState smp : register(s0);"
                        " float4 main(float2 t : TEXCOORD0) : SV_Target { return tex.Sample(smp, t); }"))
        << error;
    // The texture sits in t1 and the sampler in s0; the pair lands in unit 1 and unit 0 stays
    // empty.
    EXPECT_EQ(shader.samplerNames, (std::vector<std::string>{"", "kt_s1"}));
    EXPECT_THAT(shader.glsl, HasSubstr("uniform sampler2D kt_s1;"));
    EXPECT_THAT(shader.glsl, HasSubstr("texture(kt_s1, "));
}

TEST_F(ShaderCompilerTest, FailuresGiveFalseAndSayWhy)
{
    struct Case {
        const char* what;
        std::string source;
        std::string entry;
        std::string errorPart;
    };
    // Each errorPart is only a fragment of the message, enough to show that it names the cause.
    // Register s16 is one past s15, the last sampler register of a Direct3D 9 pixel shader.
    const Case cases[] = {
        {"syntax error", "float4 main() : COLOR { return 1 +; }", "main", "ERROR"},
        {"unknown function", "float4 main() : COLOR { return nosuch(1); }", "main", "nosuch"},
        {"empty source", "", "main", "empty shader source"},
        {"blank source", " \n\t", "main", "empty shader source"},
        {"missing entry point", kTintShader, "ps_main", "entry point \"ps_main\" not found"},
        {"no entry point", kTintShader, "", "no entry point"},
        {"integer constant", "int n; float4 main() : COLOR { return n; }", "main", "only float constants"},
        {"sampler out of range", "sampler2D s : register(s16); float4 main(float2 t : TEXCOORD0) : COLOR"
                                 " { return tex2D(s, t); }", "main", "s16"},
        // Crashes the HLSL front end; must come back as an error.
        {"broken array size", "const float w[;]; float4 main() : COLOR { return 0; }", "main", "crashed"},
        {"screen position input", "float4 main(float2 p : VPOS) : COLOR { return p.x; }", "main", "VPOS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Old text is planted so that the last check proves a failed compile empties the result,
        // and the error is cleared so that the previous case's message cannot satisfy this one.
        shader.glsl = "stale";
        error.clear();
        EXPECT_FALSE(Compile(c.source, c.entry));
        EXPECT_THAT(error, HasSubstr(c.errorPart));
        EXPECT_TRUE(shader.glsl.empty());
    }
}

TEST_F(ShaderCompilerTest, SyntaxErrorNamesTheLine)
{
    EXPECT_FALSE(Compile("sampler2D s0;\n\nfloat4 main() : COLOR { return 1 +; }"));
    EXPECT_THAT(error, HasSubstr(":3:"));
    EXPECT_THAT(error, Not(HasSubstr("\n\n")));
}

} // namespace
} // namespace kt::platform::gpu
