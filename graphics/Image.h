#pragma once
#include "graphics/ImageInfo.h"
#include "graphics/UvRect.h"

#include <cstdint>

namespace kt::graphics {

class CTexture;

// A picture: a counted reference to a texture record and a frame table placing its
// frames on that texture. Declared images share the tables of the declaration dump;
// images made at run time own theirs.
class CImage {
public:
    CImage() = default;
    ~CImage();
    // Takes a reference to the source's texture; shares a table the source does not own
    // and clones one it does.
    CImage(const CImage& other);
    CImage& operator=(const CImage& other);

    // A reference to the texture and a still table of its texel size.
    void CreateForTexture(CTexture* texture);
    // Replaces the referenced texture (counts adjusted).
    void SetTexture(CTexture* texture);
    CTexture* GetTexture() const { return m_Texture; }
    // Replaces the frame table; an owned one is freed with the image.
    void SetInfo(const CImageInfo* table, bool owned);
    const CImageInfo* GetInfo() const { return m_Info; }

    // The logical size from the table; 0 without one.
    uint16_t GetWidth() const { return m_Info ? m_Info->FrameWidth : 0; }
    uint16_t GetHeight() const { return m_Info ? m_Info->FrameHeight : 0; }
    int GetFrameCount() const { return m_Info ? m_Info->RectCount : 0; }

    // An index at or past the frame count (or negative) gives frame 0.
    CUvRect GetFrameUV(int frame) const { return m_Info ? m_Info->GetFrameUV(frame) : CUvRect{}; }
    // Frame 0; all zero without frames.
    CUvRect GetUVRect() const { return GetFrameUV(0); }
    bool IsAnimated() const { return m_Info && m_Info->IsAnimated(); }
    int GetFrameAtTime(int time) const { return m_Info ? m_Info->GetFrameAtTime(time) : -1; }

    // The pixel of the texture's copy in memory under (x, y) of a frame (-1: the first);
    // null without a copy and for points outside the picture or the texture.
    uint32_t* GetPixel(int x, int y, int frame) const;
    // Gives the texture a copy in memory when it has none.
    void PrepareReadback();
    // The device texture's texels into that copy.
    void ReadPixels();
    void UploadCpuCopy();
    void FreeCpuCopy();
    void Unload();

private:
    void DropInfo();

    CTexture* m_Texture = nullptr;
    const CImageInfo* m_Info = nullptr;
    bool m_OwnsInfo = false;
};

} // namespace kt::graphics
