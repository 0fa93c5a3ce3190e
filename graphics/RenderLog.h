#pragma once
#include "graphics/Vertex.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace kt::graphics {

class CTexture;

// A snapshot of one frame as the batcher sends it: texture and blend-mode changes and
// every vertex batch, with per-texture statistics, written to a text file.
class CRenderLog {
public:
    void Begin();
    // Null for "no texture".
    void OnTextureChange(const CTexture* texture);
    void OnBlendModeChange(int mode);
    // count vertices of stride bytes each, in the batcher's vertex layout.
    void OnBatch(EPrimitiveType type, const void* vertices, int count, int stride);

    // "render_snapshot_at_<local time>" in the folder; false when it cannot be written.
    bool Write(const std::string& folder) const;
    // The file's text.
    std::string Format() const;
    // The file name for the given time: the C library's time text, ':' and ' ' as '_'.
    static std::string FileNameFor(std::time_t time);

    int GetTextureChanges() const { return m_TextureChanges; }
    int GetSubOptimalChanges() const { return m_SubOptimalChanges; }
    int GetTriangles() const { return m_Triangles; }
    float GetPixels() const { return m_Pixels; }
    float GetTexels() const { return m_Texels; }

private:
    struct STextureEntry {
        const CTexture* Texture = nullptr;
        int Width = 0;
        int Height = 0;
        std::string Name;
        uint32_t Memory = 0;
        int Changes = 0;
        uint32_t Vertices = 0;
        float Pixels = 0.0f;
        float Texels = 0.0f;
    };

    std::vector<STextureEntry> m_Textures;
    std::vector<std::string> m_Lines;
    int m_TextureChanges = 0;
    int m_BlendChanges = 0;
    uint32_t m_Memory = 0;
    int m_Triangles = 0;
    int m_SubOptimalChanges = 0;
    float m_Pixels = 0.0f;
    float m_Texels = 0.0f;
    int m_Current = -1;
};

} // namespace kt::graphics
