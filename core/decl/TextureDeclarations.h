#pragma once
#include "core/decl/BinDump.h"
#include "core/decl/DeclarationSource.h"
#include "core/decl/TextureDumpBuilder.h"
#include "core/decl/TextureDumpFormat.h"

#include <cstdint>
#include <string>

namespace kt::core {

// The texture declarations: which surface files exist, how images are grouped and where
// each image lies on its surface. The texture manager reads the dump's tables in place.
class CTextureDeclarations {
public:
    static CTextureDeclarations& Instance();

    // The image library's header reader, used when the dump is built from its XML.
    void SetSurfaceInfoReader(SurfaceInfoReader reader) { m_Reader = std::move(reader); }

    // "properties/resources.bindump" when present (checked whole; nothing on a wrong
    // magic or version, or when it is there and cannot be read), otherwise built from
    // "properties/resources.xml"; an XML file that cannot be read whole, or holds a
    // document of another kind, is refused whole.
    bool Load();
    // Builds the dump from "properties/resources.xml" even when a dump file is present
    // (the authors' tool), refusing it as Load does.
    bool LoadFromXml();
    // Why the last load failed, naming the file and what is wrong in it; empty after a
    // load that succeeded.
    std::string GetProblem() const { return m_Problems.FirstText(); }
    const CDeclarationProblems& GetProblems() const { return m_Problems; }
    // Writes a dump built from the XML to "properties/resources.bindump".
    bool SaveDump() const;

    const CBinDump& GetDump() const { return m_Dump; }
    bool IsLoaded() const { return !m_Dump.IsEmpty(); }
    uint32_t GetSurfaceCount() const { return Header().SurfaceCount; }
    uint32_t GetGroupCount() const { return Header().GroupCount; }
    uint32_t GetImageCount() const { return Header().ImageCount; }
    // Null while nothing is loaded.
    const STexSurfaceRecord* GetSurfaceTable() const;
    const STexGroupRecord* GetGroupTable() const;
    const STexImageIndexEntry* GetImageTable() const;

    // The index entry of the image, or null.
    const STexImageIndexEntry* FindImage(const char* name) const;
    // The record an index entry names.
    const STexImageRecord* GetImageRecord(const STexImageIndexEntry& entry) const;
    // The surface record at an offset stored in an image record.
    const STexSurfaceRecord* GetSurfaceAt(uint32_t offset) const;

    CTextureDeclarations(const CTextureDeclarations&) = delete;
    CTextureDeclarations& operator=(const CTextureDeclarations&) = delete;

private:
    CTextureDeclarations() = default;
    STexDumpHeader Header() const;
    bool Build();

    CBinDump m_Dump;
    SurfaceInfoReader m_Reader;
    CDeclarationProblems m_Problems{"texman"};
};

} // namespace kt::core
