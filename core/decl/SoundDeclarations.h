#pragma once
#include "core/decl/BinDump.h"
#include "core/decl/DeclarationSource.h"
#include "core/decl/DeclarationValues.h"
#include "core/io/ByteReader.h"
#include "core/strings/NameString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kt::core {

// One declared sound as the "SNDS" dump stores it: after the magic and a 32-bit count,
// these records follow in document order.
struct SSoundRecord {
    CNameString120 File;         // lower case, "/" separators
    CNameString88 Id;
    CNameString88 GroupTemplate;
    float Balance;
    float Volume;
    int32_t Priority;
    int32_t Repeat;
    int32_t MaxConcurrent;       // "max_concurrent_sound_play"
    int32_t Flags;               // kSoundFlagLoadOnDemand from the enclosing group
    float PlayDelay;             // "concurrent_sound_play_delay", ms
    float Speed;
};
static_assert(sizeof(SSoundRecord) == 352);
static_assert(offsetof(SSoundRecord, Id) == 128 && offsetof(SSoundRecord, GroupTemplate) == 224);
static_assert(offsetof(SSoundRecord, Balance) == 320 && offsetof(SSoundRecord, Flags) == 340);
static_assert(offsetof(SSoundRecord, Speed) == 348);

constexpr int32_t kSoundFlagLoadOnDemand = 1;
constexpr uint32_t kSoundDumpHeaderSize = 8;

// The sound declarations, held only while the game starts: loaded, handed to the audio
// manager, released.
class CSoundDeclarations {
public:
    // "properties/sounds.bindump" as it is, or built from "properties/sounds.xml"
    // without it. A dump too short for its records, or one that is there and cannot be
    // read, is told and the XML taken instead. False when neither file gives a block.
    bool Load();
    // Builds the dump from the XML file; false when the file is missing, cannot be read,
    // or holds a document of another kind. What a file that ends inside an open element
    // held is kept.
    bool BuildFromXml(const char* fileName);
    // What the last load found wrong, each told in the log as it was found.
    const CDeclarationProblems& GetProblems() const { return m_Problems; }
    // Writes a dump built from XML to "properties/sounds.bindump".
    bool SaveDump() const;
    void Release() { m_Dump.Release(); }

    const CBinDump& GetDump() const { return m_Dump; }
    CBinDump& GetDump() { return m_Dump; }
    // Where record index was declared, for messages about it: "<xml file>:<line>" for a
    // dump built from XML, the dump file alone for one read as it is (it holds no lines).
    std::string DescribeRecord(uint32_t index) const;

private:
    CBinDump m_Dump;
    std::string m_Source;     // the file the dump came from, as it was read
    std::vector<int> m_Lines; // the line of each record's element, when built from XML
    CDeclarationProblems m_Problems{"resdecl"};
};

// The dump block of a sounds.xml document; false when the text is not readable XML.
// A document that ends inside an open element gives what it held; openAtEnd, when
// given, receives how many elements the text left open.
// A number that cannot be read, or lies outside what its attribute takes, is told with
// the file and the line of its sound; the record keeps what the C conversion gave.
bool BuildSoundDump(const char* xml, uint32_t length, std::vector<uint8_t>& dump, int* openAtEnd = nullptr);
// The same, telling the numbers through values (the file as read, and where its
// problems are kept); lines, when given, receives the line of each record's element.
bool BuildSoundDump(const char* xml, uint32_t length, std::vector<uint8_t>& dump, int* openAtEnd,
                    CDeclarationValues& values, std::vector<int>* lines = nullptr);

// Whether the block can be read as a sound dump: the header and count records lie
// inside it. Names are checked record by record by the reader.
bool CheckSoundDump(const CByteReader& dump, std::string& problem);

// The number of records and a copy of one; false outside the block.
uint32_t GetSoundRecordCount(const CByteReader& dump);
bool ReadSoundRecord(const CByteReader& dump, uint32_t index, SSoundRecord& record);
// A record's names are whole, terminated name strings of their capacity.
bool IsSoundRecordUsable(const SSoundRecord& record);

} // namespace kt::core
