/*
 * Tells whether one pixel of a named image is set in a prebuilt mask dump. Load keeps the block
 * only after its magic, revision and contents are checked, and the lookup relies on that. A hit
 * test finds the image's entry by name, then answers from its uniform value or by walking its
 * runs.
 */
#include "core/decl/TextureAlphaDeclarations.h"

#include "core/decl/TextureDumpCheck.h"
#include "core/decl/TextureDumpFormat.h"
#include "core/diag/Log.h"
#include "core/io/NamedRecordTable.h"

namespace kt::core {
namespace {

const char* const kDumpFile = "properties/texturesalpha.bindump";

} // namespace

CTextureAlphaDeclarations& CTextureAlphaDeclarations::Instance()
{
    // The constructor calls Load once; after a failure the same empty object is returned until
    // someone calls Load again.
    static CTextureAlphaDeclarations* instance = new CTextureAlphaDeclarations();
    return *instance;
}

bool CTextureAlphaDeclarations::Load()
{
    if (!m_Dump.Load(kDumpFile))
        return false;
    if (!m_Dump.HasMagic("APH", 1)) {
        // The byte after the three magic letters is the revision; a block too short to have one is
        // told as 0.
        const unsigned version = m_Dump.GetSize() >= 4 ? m_Dump.GetBytes()[3] : 0;
        CLog::Instance().Print("textures_alpha", LogError,
                               "Textures alpha bindump is corrupted or has another version. Current revision: %u, "
                               "bindump's revision%u",
                               1u, version);
        m_Dump.Release();
        return false;
    }
    return m_Dump.Verify(kDumpFile, CheckTextureAlphaDump);
}

bool CTextureAlphaDeclarations::HitTest(const char* imageName, int x, int y) const
{
    return IsLoaded() && HitTestAlphaDump(m_Dump.GetReader(), imageName, x, y);
}

bool HitTestAlphaDump(const CByteReader& dump, const char* imageName, int x, int y)
{
    const NamedRecordTable entries{sizeof(SAlphaDumpHeader), dump.Get<SAlphaDumpHeader>(0).Count,
                                   sizeof(SAlphaEntry), 0, 88};
    const uint32_t found = entries.Find(dump, imageName);
    if (found == NamedRecordTable::kNotFound)
        return false;
    const SAlphaEntry entry = dump.Get<SAlphaEntry>(entries.GetRecordOffset(found));
    // A point beside a row would otherwise land in the next one.
    if (x < 0 || y < 0 || x >= entry.Width || y >= entry.Height)
        return false;
    if (entry.Uniform)
        return entry.UniformValue != 0;
    // Position of the pixel in stored order: at width 10 and height 4, point (3, 2) is 3 + 2 * 10
    // = 23 by rows and 2 + 3 * 4 = 14 by columns.
    const uint64_t index = entry.Order == AlphaOrderRows ? uint64_t(x) + uint64_t(y) * entry.Width
                                                         : uint64_t(y) + uint64_t(x) * entry.Height;
    uint64_t end = 0;
    for (uint32_t at = 0; at + 2 <= entry.RunSize; at += 2) {
        const uint16_t run = dump.Get<uint16_t>(uint64_t(entry.RunOffset) + at);
        // end is one past the last pixel covered so far. With runs of 10, 5 and 20, index 14
        // passes 10 and stops at 15, in the second run.
        end += run & kAlphaRunLengthMask;
        if (end > index)
            return (run & kAlphaRunValueBit) != 0;
    }
    return false;
}

} // namespace kt::core
