/*
 * Lets the texture dump tests build a dump from short XML without real texture files and look at
 * the result in place. CFakeSurfaceFiles answers the builder's questions about sizes, BuildTex
 * runs the builder and the load checks, and STexView turns names and indexes into records by
 * adding up fixed record sizes.
 */
#pragma once
#include "core/decl/TextureDumpBuilder.h"
#include "core/decl/TextureDumpCheck.h"
#include "core/decl/TextureDumpFormat.h"
#include "core/io/NamedRecordTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kt::core::testing {

// Texture files as a surface reader sees them: path -> size and format.
class CFakeSurfaceFiles {
public:
    std::map<std::string, SSurfaceInfo> Files;
    std::vector<std::string> Reads;

    SurfaceInfoReader Reader()
    {
        // The function keeps a pointer to this object, which must outlive it. A path is recorded
        // before the lookup, so failed requests count as reads too; on failure info is left as it
        // was.
        return [this](const char* path, SSurfaceInfo& info) {
            Reads.push_back(path);
            const auto found = Files.find(path);
            if (found == Files.end())
                return false;
            info = found->second;
            return true;
        };
    }
};

inline std::string TexXml(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>" + body + "</resources>";
}

// A dump built from the XML; every dump the builder makes must pass the load checks.
inline std::vector<uint8_t> BuildTex(const std::string& xml, const SurfaceInfoReader& reader)
{
    // EXPECT is used since ASSERT cannot return from a function with a result; after a failure the
    // dump is still handed back.
    std::vector<uint8_t> dump;
    EXPECT_TRUE(BuildTextureDump(xml.data(), uint32_t(xml.size()), reader, dump));
    std::string problem;
    EXPECT_TRUE(CheckTextureDump(CByteReader(dump.data(), dump.size()), problem)) << problem;
    return dump;
}

// The parts of a built dump a test looks at.
struct STexView {
    explicit STexView(const std::vector<uint8_t>& bytes) : dump(bytes.data(), bytes.size())
    {
        dump.Read(0, header);
    }
    uint64_t IndexOffset() const
    {
        return 16 + uint64_t(header.SurfaceCount) * 136 + uint64_t(header.GroupCount) * 104;
    }
    // The index is not checked here; it must be below the header's count.
    const STexSurfaceRecord& Surface(uint32_t i) const
    {
        return *reinterpret_cast<const STexSurfaceRecord*>(dump.GetData() + 16 + i * 136);
    }
    const STexGroupRecord& Group(uint32_t i) const
    {
        return *reinterpret_cast<const STexGroupRecord*>(dump.GetData() + 16 + header.SurfaceCount * 136 + i * 104);
    }
    const STexImageIndexEntry* Entry(const char* name) const
    {
        const NamedRecordTable index{IndexOffset(), header.ImageCount, 104, 0, 88};
        const uint32_t found = index.Find(dump, name);
        if (found == NamedRecordTable::kNotFound)
            return nullptr;
        return reinterpret_cast<const STexImageIndexEntry*>(dump.GetData() + index.GetRecordOffset(found));
    }
    // Goes from name to index entry to record, and gives null for an unknown name.
    const STexImageRecord* Image(const char* name) const
    {
        const STexImageIndexEntry* entry = Entry(name);
        return entry ? reinterpret_cast<const STexImageRecord*>(dump.GetData() + entry->RecordOffset) : nullptr;
    }

    CByteReader dump;
    STexDumpHeader header{};
};

inline std::vector<int> OrderOf(const STexImageRecord& record)
{
    // Copies just the counted entries, so the 0xFF end marker stays out.
    return std::vector<int>(record.Order, record.Order + record.OrderCount);
}

inline std::vector<int> DelaysOf(const STexImageRecord& record)
{
    return std::vector<int>(record.Delays, record.Delays + record.DelayCount);
}

} // namespace kt::core::testing
