/*
 * Records one frame as lines of text and running totals, then formats both into a report and
 * writes it to a file. Begin empties the record; the texture, blend and batch events then arrive
 * in drawing order. OnTextureChange selects the entry that the following OnBatch calls are charged
 * to, so a change has to be reported before the vertices that use it. Format only reads what was
 * gathered, and Write saves its text under a name made from the local time.
 */
#include "graphics/RenderLog.h"

#include "core/diag/Log.h"
#include "core/text/Format.h"
#include "graphics/Texture.h"
#include "platform/fs/AtomicFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kt::graphics {
namespace {

const char* const ZeroTexture = "zero texture";

double Distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// Heron's formula on the three side lengths, in double: in float a 100 x 100 right
// triangle comes out a pixel short once cut to an integer.
float TriangleArea(const float* x, const float* y)
{
    const double a = Distance(x[0], y[0], x[1], y[1]);
    const double b = Distance(x[1], y[1], x[2], y[2]);
    const double c = Distance(x[2], y[2], x[0], y[0]);
    const double s = (a + b + c) / 2.0;
    const double product = s * (s - a) * (s - b) * (s - c);
    // Rounding can push the product of a flat triangle slightly below zero, where the square root
    // would give NaN. For the 100 x 100 right triangle, s is about 170.71, the product 25,000,000
    // and the area 5000. The area is never negative, whichever way the corners wind.
    return product > 0.0 ? static_cast<float>(std::sqrt(product)) : 0.0f;
}

// Each text is used as a format string with one unsigned argument, so a new one must contain
// exactly one %u.
const char* BatchLine(EPrimitiveType type)
{
    switch (type) {
    case EPrimitiveType::PointList:
        return "push a PointList with %u vertices:";
    case EPrimitiveType::LineList:
        return "push a LineList with %u vertices:";
    case EPrimitiveType::LineStrip:
        return "push a LineStrip with %u vertices:";
    case EPrimitiveType::TriangleList:
        return "push a TriangleList with %u vertices:";
    case EPrimitiveType::TriangleStrip:
        return "push a TriangleStrip with %u vertices:";
    case EPrimitiveType::TriangleFan:
        return "push a RenderTriangleFan with %u vertices:";
    }
    return "push %u vertices:";
}

// Vertices that open a primitive; 0 = only the first.
int PrimitiveStep(EPrimitiveType type)
{
    switch (type) {
    case EPrimitiveType::PointList:
        return 1;
    case EPrimitiveType::LineList:
        return 2;
    case EPrimitiveType::TriangleList:
        return 3;
    // In strips and fans the vertices are shared between primitives, so only the first one opens
    // anything.
    default:
        return 0;
    }
}

} // namespace

void CRenderLog::Begin()
{
    *this = CRenderLog();
}

// Finds the texture's entry by pointer or appends a new one. Entries are never removed or
// reordered during a frame, so an index remains valid and gives the number shown in the report.
// Null gets an entry of its own.
void CRenderLog::OnTextureChange(const CTexture* texture)
{
    int index = -1;
    for (size_t i = 0; i < m_Textures.size(); ++i) {
        if (m_Textures[i].Texture == texture) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        STextureEntry entry;
        entry.Texture = texture;
        if (texture) {
            // Size and name are copied now, so Format does not have to read the texture object
            // later.
            entry.Width = texture->GetWidth();
            entry.Height = texture->GetHeight();
            entry.Name = texture->GetName();
            entry.Memory = texture->GetMemorySize();
        } else {
            entry.Name = ZeroTexture;
        }
        // Added only for a new entry, so a texture counts once towards the total however often it
        // is selected.
        m_Memory += entry.Memory;
        m_Textures.push_back(entry);
        index = static_cast<int>(m_Textures.size()) - 1;
    }
    m_Current = index;
    STextureEntry& entry = m_Textures[index];
    // Coming back to a texture already used this frame means its draws were split. The order A, B,
    // A gives three changes, one of them sub-optimal.
    if (++entry.Changes > 1)
        ++m_SubOptimalChanges;
    m_Lines.push_back(
        core::FormatString("texture change: #%d(%dx%d): %s", index + 1, entry.Width, entry.Height, entry.Name.c_str()));
    ++m_TextureChanges;
}

void CRenderLog::OnBlendModeChange(int mode)
{
    static const char* const Names[] = {"BlendNone", "BlendNormal", "BlendAdditive"};
    // Values outside 1 to 3 have no name and get no line, but they are still counted below.
    if (mode >= 1 && mode <= 3)
        m_Lines.push_back(std::string("blend mode change: ") + Names[mode - 1]);
    ++m_BlendChanges;
}

void CRenderLog::OnBatch(EPrimitiveType type, const void* vertices, int count, int stride)
{
    m_Lines.push_back(core::FormatString(BatchLine(type), static_cast<unsigned>(count)));
    // Null until the first texture change. The pointer holds for the whole call because nothing
    // here adds to m_Textures.
    STextureEntry* current = m_Current >= 0 ? &m_Textures[m_Current] : nullptr;
    if (current)
        current->Vertices += static_cast<uint32_t>(count);

    const auto* bytes = static_cast<const uint8_t*>(vertices);
    const auto vertexAt = [&](int i) {
        CVertex v;
        // Copies only the leading CVertex of each vertex, so stride may be larger but not smaller;
        // the batcher's Add rejects smaller ones. The copy also avoids reading the bytes through a
        // possibly misaligned pointer.
        std::memcpy(&v, bytes + static_cast<size_t>(i) * stride, sizeof(v));
        return v;
    };
    // Only triangle lists add to the triangle, pixel and texel totals. Other types add their
    // vertices and lines.
    if (type == EPrimitiveType::TriangleList) {
        m_Triangles += count / 3;
        for (int t = 0; t + 3 <= count; t += 3) {
            float x[3], y[3], u[3], v[3];
            for (int k = 0; k < 3; ++k) {
                const CVertex vertex = vertexAt(t + k);
                x[k] = vertex.X;
                y[k] = vertex.Y;
                // Scales texture coordinates to texels, so the same area formula serves for both.
                // A right triangle over half of a 64 x 64 texture covers 2048 texels; drawn with
                // legs of 128 pixels, it covers 8192 pixels.
                u[k] = current ? vertex.U * static_cast<float>(current->Width) : 0.0f;
                v[k] = current ? vertex.V * static_cast<float>(current->Height) : 0.0f;
            }
            const float pixels = TriangleArea(x, y);
            m_Pixels += pixels;
            if (current)
                current->Pixels += pixels;
            if (current && current->Texture) {
                const float texels = TriangleArea(u, v);
                m_Texels += texels;
                current->Texels += texels;
            }
        }
    }
    const int step = PrimitiveStep(type);
    for (int i = 0; i < count; ++i) {
        const CVertex v = vertexAt(i);
        // Marks where each primitive begins: vertices 0, 3 and 6 of a triangle list, but only
        // vertex 0 of a strip or fan.
        const bool opens = step ? i % step == 0 : i == 0;
        // Alpha is in the top byte of the colour, then red, green and blue: 0x80FF4000 prints as
        // a=128 r=255 g=64 b=0.
        m_Lines.push_back(core::FormatString("%sx=%6.1f y=%6.1f u=%2.2f v=%2.2f a=%3d r=%3d g=%3d b=%3d",
                                             opens ? "    >" : "     ", v.X, v.Y, v.U, v.V, (v.Diffuse >> 24) & 0xFF,
                                             (v.Diffuse >> 16) & 0xFF, (v.Diffuse >> 8) & 0xFF, v.Diffuse & 0xFF));
    }
}

std::string CRenderLog::Format() const
{
    std::string text = "General statistics:\n";
    text += core::FormatString("Total video memory used to draw this frame: %d bytes\n", static_cast<int>(m_Memory));
    text += core::FormatString("Total texture state changes occurs: %d\n", m_TextureChanges);
    text += core::FormatString("Total texture blend state changes occurs: %d\n", m_BlendChanges);
    text += core::FormatString("Total triangles drawn: %d\n", m_Triangles);
    text += core::FormatString("Total sub-optimal texture changes (non-batching): %d\n", m_SubOptimalChanges);
    text += core::FormatString("Total pixels rasterized: %d\n", static_cast<int>(m_Pixels));
    text += core::FormatString("Total texels fetched: %d\n\n", static_cast<int>(m_Texels));
    text += "Used surfaces list:\n"
            "# - order of appearance\n"
            "sx - texture dimension, width\n"
            "sy - texture dimension, height\n"
            "vmem - texture size in video memory\n"
            "tc - amount of texture state changes to this texture\n"
            "vp - amount of vertices pushed with this texture\n"
            "pr - total pixels rendered with this texture\n"
            "tf - total texels fetched from this texture\n"
            "bf - total bytes fetched from this texture\n"
            "  #,   sx,   sy,    vmem, tc,     vp,     pr,     tf,      bf, bf/vmem, filename\n";
    for (size_t i = 0; i < m_Textures.size(); ++i) {
        const STextureEntry& e = m_Textures[i];
        unsigned fetched = 0;
        float ratio = 0.0f;
        const int area = e.Width * e.Height;
        // Entries without a texture or with no area keep zeros, which avoids dividing by zero.
        if (e.Texture && area > 0) {
            // Memory divided by area is the bytes per texel, here multiplied by the texels
            // fetched. For 16384 bytes at 64 x 64 with 2048 texels, that is 8192 bytes and a ratio
            // of 0.5. A ratio above 1 means more bytes were fetched than the texture holds.
            fetched = static_cast<unsigned>(static_cast<double>(e.Memory) * e.Texels / area);
            if (e.Memory > 0)
                ratio = static_cast<float>(fetched) / static_cast<float>(e.Memory);
        }
        // Numbered from 1, to match the "#" in the texture-change lines.
        text += core::FormatString("%3d, %4d, %4d, %7d, %2d, %6u, %6u, %6u, %7u, %7.2f, %s\n", static_cast<int>(i) + 1,
                                   e.Width, e.Height, static_cast<int>(e.Memory), e.Changes, e.Vertices,
                                   static_cast<unsigned>(e.Pixels), static_cast<unsigned>(e.Texels), fetched, ratio,
                                   e.Name.c_str());
    }
    text += "\nRender log:\n";
    for (const std::string& line : m_Lines) {
        text += line;
        text += '\n';
    }
    text += "End of render log.\n";
    return text;
}

std::string CRenderLog::FileNameFor(std::time_t time)
{
    char stamp[64] = {};
    std::tm local{};
    localtime_r(&time, &local);
    asctime_r(&local, stamp);
    std::string name = std::string("render_snapshot_at_") + stamp;
    // The C library's time text ends with a newline, which must not get into the file name.
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    for (char& c : name) {
        // A time of 01:02:03 becomes 01_02_03. Days below ten are padded with a second space and
        // so give two underscores.
        if (c == ':' || c == ' ')
            c = '_';
    }
    return name;
}

bool CRenderLog::Write(const std::string& folder) const
{
    // Checked first because path.back() below needs a non-empty string.
    if (folder.empty()) {
        core::CLog::Instance().Print("graphics", core::LogWarning, "render log not written: no data folder");
        return false;
    }
    std::string path = folder;
    if (path.back() != '/')
        path += '/';
    path += FileNameFor(std::time(nullptr));
    const std::string text = Format();
    std::string error;
    if (!platform::WriteFileAtomically(path, text.data(), text.size(), error)) {
        core::CLog::Instance().Print("graphics", core::LogWarning, "render log not written: %s", error.c_str());
        return false;
    }
    return true;
}

} // namespace kt::graphics
