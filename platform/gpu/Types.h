#pragma once
#include <cstdint>
#include <type_traits>

// The values the device layer speaks in. Numbers follow the renderer's own tables
// (stage-state slots, blend factors, texture formats), so callers pass them through.
namespace kt::platform::gpu {

enum class EFormat : uint32_t {
    Unknown = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    Dxt1 = 0x31545844, // the block formats carry their four-character codes
    Dxt3 = 0x33545844,
    Dxt5 = 0x35545844,
};

bool IsBlockCompressed(EFormat format);
// Bytes of one row of texels (one row of 4x4 blocks for the block formats); 0 for an
// unknown format.
uint32_t RowPitch(EFormat format, uint32_t width);
// Rows of RowPitch bytes that a level of this height holds.
uint32_t RowCount(EFormat format, uint32_t height);

enum class EPrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Vertices that the given number of primitives of this type use.
uint32_t VertexCountFor(EPrimitiveType type, uint32_t primitiveCount);

// Pre-transformed position, diffuse, specular and one texture coordinate pair.
constexpr uint32_t FvfTransformedColoredTextured = 0x1C4;

// The vertex of that format: screen pixels, colours as 0xAARRGGBB.
struct CTransformedVertex {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float Rhw = 1.0f;
    uint32_t Diffuse = 0;
    uint32_t Specular = 0;
    float U = 0.0f;
    float V = 0.0f;
};
static_assert(sizeof(CTransformedVertex) == 32 && std::is_trivially_copyable_v<CTransformedVertex>);

enum class ERenderState : uint32_t {
    ZEnable,
    ZWriteEnable,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    CullMode,
    Lighting,
    SpecularEnable,
    Clipping,
    DitherEnable,
    Count,
};

enum EBlendFactor : uint32_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSrcAlpha = 5,
    BlendInvSrcAlpha = 6,
};

enum ECullMode : uint32_t { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };

// Texture-stage states, numbered as the renderer's stage slots.
enum EStageState : uint32_t {
    StageColorOp = 1,
    StageColorArg1 = 2,
    StageColorArg2 = 3,
    StageAlphaOp = 4,
    StageAlphaArg1 = 5,
    StageAlphaArg2 = 6,
    StageTexCoordIndex = 11,
    StageStateCount = 12,
};

enum ETextureOp : uint32_t { OpDisable = 1, OpSelectArg1 = 2, OpSelectArg2 = 3, OpModulate = 4 };

// At stage 0 the current colour is the diffuse colour.
enum ETextureArg : uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2 };

enum ESamplerState : uint32_t {
    SamplerAddressU = 1,
    SamplerAddressV = 2,
    SamplerMagFilter = 5,
    SamplerMinFilter = 6,
    SamplerMipFilter = 7,
    SamplerStateCount = 8,
};

enum ETextureAddress : uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3 };
enum ETextureFilter : uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };

// Two stages are all the renderer uses.
constexpr uint32_t MaxStages = 2;

enum class EPool : uint32_t { Default = 0, Managed = 1 };
// Textures that can be drawn into.
constexpr uint32_t UsageRenderTarget = 1;

// Lock flags: the old contents may be thrown away; no system lock is taken.
constexpr uint32_t LockNoSysLock = 0x800;
constexpr uint32_t LockDiscard = 0x2000;

enum class EQueryType : uint32_t { Event = 8 };

struct SPresentParameters {
    // 0 x 0 when windowed means the window's drawable size.
    uint32_t BackBufferWidth = 0;
    uint32_t BackBufferHeight = 0;
    EFormat BackBufferFormat = EFormat::X8R8G8B8;
    uint32_t BackBufferCount = 1;
    bool Windowed = true;
    // Present without waiting for the vertical retrace.
    bool PresentImmediately = true;
};

// Read after every create or reset; nothing decides on it.
struct SDeviceCaps {
    uint32_t MaxTextureWidth = 0;
    uint32_t MaxTextureHeight = 0;
    uint32_t PixelShaderVersion = 0;
};

struct SDisplayMode {
    uint32_t Width = 0;
    uint32_t Height = 0;
    EFormat Format = EFormat::X8R8G8B8;
};

struct STextureDesc {
    uint32_t Width = 0;
    uint32_t Height = 0;
    EFormat Format = EFormat::Unknown;
    uint32_t Usage = 0;
    EPool Pool = EPool::Managed;
};

struct SLockedRect {
    uint32_t Pitch = 0;
    uint8_t* Bits = nullptr;
};

} // namespace kt::platform::gpu
