/*
 * Builds, checks and searches the table of particle effects. XML text goes through ParseXml, whose
 * callbacks add a default record for each particle element and overwrite the fields its attributes
 * name; MakeParticleDump then sorts the records and lays them out as one block of bytes.
 * CheckParticleDump tests such a block, and GetCount, Find and ListImageUses read it in place from
 * m_Dump. Find depends on the sorting by id, so records must not reach a dump in another order.
 */
#include "core/decl/ParticleDeclarations.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/DumpRecordCheck.h"
#include "core/diag/Log.h"
#include "core/fs/MappedFile.h"
#include "core/fs/PathFunctions.h"
#include "core/io/NamedRecordTable.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "core/xml/XmlParser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kt::core {
namespace {

const char* const kChannel = "particle";
const char* const kDumpFile = "properties/particles.bindump";
const char* const kXmlFile = "properties/particle.xml";
constexpr uint8_t kVersion = 1;
// Counted in bytes of the attribute's text: 255 is still taken, 256 is left out.
constexpr uint32_t kMaxValueLength = 255;

// Returns false in every case, so that a check can store its problem and leave in one statement.
bool Fail(std::string& problem, std::string text)
{
    problem = std::move(text);
    return false;
}

// The collected records and the one the attributes go to.
struct SParse {
    // Both pointers are borrowed and have to outlive the ParseXml call.
    std::vector<SParticleRecord>* Records;
    CDeclarationValues* Values;
    // True while the element started last is a particle; the last of Records is then the one being
    // filled.
    bool Current = false;
};

// Attributes that are not given keep what DefaultParticleRecord put there, and a name that matches
// nothing is passed over without a word. The spellings compared here are those of the files,
// "emiter" included, so changing one would make existing declarations lose that value.
void SetField(SParticleRecord& r, CDeclarationValues& values, const char* name, const std::string& value)
{
    const auto name88 = [&value, name](CNameString88& field) {
        if (!MakeDumpName(value, field))
            CLog::Instance().Print(kChannel, LogError, "particle attribute %s: \"%s\" is longer than 87 characters",
                                   name, value.c_str());
    };
    struct SFloat {
        const char* Name;
        float SParticleRecord::*Field;
    };
    // Plain float attributes share one path through member pointers; a new one needs only a line
    // here, while lists, vectors, colours, ints and names need a branch below.
    static const SFloat floats[] = {
        {"direction", &SParticleRecord::Direction},
        {"spread", &SParticleRecord::Spread},
        {"start_speed_max", &SParticleRecord::StartSpeedMax},
        {"start_speed_min", &SParticleRecord::StartSpeedMin},
        {"rad_acc_max", &SParticleRecord::RadialAccelerationMax},
        {"rad_acc_min", &SParticleRecord::RadialAccelerationMin},
        {"tang_acc_max", &SParticleRecord::TangentialAccelerationMax},
        {"tang_acc_min", &SParticleRecord::TangentialAccelerationMin},
        {"grav_max", &SParticleRecord::GravityMax},
        {"grav_min", &SParticleRecord::GravityMin},
        {"wind_max", &SParticleRecord::WindMax},
        {"wind_min", &SParticleRecord::WindMin},
        {"life_time_max", &SParticleRecord::LifeTimeMax},
        {"life_time_min", &SParticleRecord::LifeTimeMin},
        {"emission", &SParticleRecord::Emission},
        {"system_life_time", &SParticleRecord::SystemLifeTime},
        {"wind_direction", &SParticleRecord::WindDirection},
        {"emiter_angle", &SParticleRecord::EmitterAngle},
    };
    for (const SFloat& f : floats) {
        if (std::strcmp(name, f.Name) == 0) {
            r.*f.Field = values.Float(name, value);
            return;
        }
    }
    if (std::strcmp(name, "id") == 0)
        name88(r.Id);
    else if (std::strcmp(name, "tex_id") == 0)
        name88(r.TextureId);
    else if (std::strcmp(name, "pos") == 0)
        values.Vector(name, value, r.Position);
    else if (std::strcmp(name, "emiter_size") == 0)
        values.Vector(name, value, r.EmitterSize);
    else if (std::strcmp(name, "max_life_particles") == 0)
        r.MaxLiveParticles = values.Int(name, value);
    else if (std::strcmp(name, "flags") == 0)
        r.Flags = values.Int(name, value);
    else if (std::strcmp(name, "emiter_type") == 0)
        r.EmitterType = values.Int(name, value);
    else if (std::strcmp(name, "spin") == 0)
        values.Floats(name, value, r.Spin, 5);
    else if (std::strcmp(name, "size") == 0)
        values.Floats(name, value, r.Size, 5);
    else if (std::strcmp(name, "start_color") == 0)
        r.StartColor = values.Color(name, value);
    else if (std::strcmp(name, "mid_color") == 0)
        r.MidColor = values.Color(name, value);
    else if (std::strcmp(name, "end_color") == 0)
        r.EndColor = values.Color(name, value);
    else if (std::strcmp(name, "var_color") == 0)
        r.VarColor = values.Color(name, value);
    else if (std::strcmp(name, "base_var_color") == 0)
        r.BaseVarColor = values.Color(name, value);
}

void OnElementStart(void* context, XmlStackEntry* stack, int depth)
{
    SParse& parse = *static_cast<SParse*>(context);
    const XmlPiece name = stack[depth].name;
    // The name is a piece with a length, not a terminated string, so both length and bytes are
    // compared; "particles" has 9 letters and does not match. Depth plays no part, and any other
    // element, even one inside a particle, switches Current off so that its attributes do not land
    // in the record.
    parse.Current = name.length == 8 && std::memcmp(name.data, "particle", 8) == 0;
    if (parse.Current) {
        parse.Records->push_back(DefaultParticleRecord());
        // Entered here, before the attributes arrive, so that their problems carry this element's
        // line.
        parse.Values->Enter(name);
    }
}

void OnAttribute(void* context, XmlStackEntry*, int, XmlPiece name, XmlPiece value, bool)
{
    SParse& parse = *static_cast<SParse*>(context);
    if (!parse.Current)
        return;
    // Copied to get a terminated string, which the strcmp calls in SetField need.
    const std::string key(name.data, name.length);
    if (value.length > kMaxValueLength) {
        CLog::Instance().Print(kChannel, LogError, "particle attribute %s is longer than %u bytes and is left out",
                               key.c_str(), kMaxValueLength);
        // The field keeps its default, and the element's other attributes are still read.
        return;
    }
    SetField(parse.Records->back(), *parse.Values, key.c_str(), std::string(value.data, value.length));
}

} // namespace

// The names are zeroed along with everything else, so their hashes are computed afterwards to
// agree with the empty texts.
SParticleRecord DefaultParticleRecord()
{
    SParticleRecord record{};
    record.Id.UpdateHash();
    record.TextureId.UpdateHash();
    record.Reserved = 0.0001f;
    return record;
}

// For callers without a reader of their own: problems are logged as they are found, and the
// collected list is dropped on return.
bool ParseParticleXml(const char* xml, uint32_t length, std::vector<SParticleRecord>& records, int* openAtEnd)
{
    CDeclarationProblems problems(kChannel);
    CDeclarationValues values(kXmlFile, xml, length, problems);
    return ParseParticleXml(xml, length, records, openAtEnd, values);
}

// Records are appended as their elements start, so records may have grown even when the result is
// false.
bool ParseParticleXml(const char* xml, uint32_t length, std::vector<SParticleRecord>& records, int* openAtEnd,
                      CDeclarationValues& values)
{
    SParse parse{&records, &values};
    return ParseXml(xml, length, &parse, OnElementStart, OnAttribute, nullptr, nullptr, nullptr, openAtEnd);
}

// Takes the records by value because it sorts them; a caller that still needs its own order can
// pass a copy.
std::vector<uint8_t> MakeParticleDump(std::vector<SParticleRecord> records)
{
    // Every record is kept, a repeated id too (Find answers the first in file order).
    SortByName(records, [](const SParticleRecord& r) -> const CNameString88& { return r.Id; });
    CBinDumpWriter writer("PAR", kVersion);
    const uint32_t count = static_cast<uint32_t>(records.size());
    // The count comes straight after the magic, where SParticleDumpHeader has it at byte 4. No
    // records at all still give a dump, with count 0.
    writer.Append(&count, sizeof(count));
    for (const SParticleRecord& record : records)
        writer.AppendRecord(record);
    return writer.Take();
}

// The steps build on each other: the header is known to be there before Count is read, and the
// size is compared with Count before the table and the texture names are visited.
bool CheckParticleDump(const CByteReader& dump, std::string& problem)
{
    if (!CheckDumpHeader(dump, "PAR", kVersion, sizeof(SParticleDumpHeader), problem))
        return false;
    const SParticleDumpHeader header = dump.Get<SParticleDumpHeader>(0);
    // Cannot wrap below zero, since the header check has made sure of the first 8 bytes.
    const uint64_t records = (dump.GetSize() - sizeof(header)) / sizeof(SParticleRecord);
    // Widened to 64 bits before multiplying, because a damaged Count times 384 can exceed 32 bits.
    // Two records need 8 + 2 * 384 = 776 bytes; a file of 700 holds one whole record and is told
    // as ending inside bytes 8 to 776.
    const uint64_t needed = sizeof(header) + uint64_t(header.Count) * sizeof(SParticleRecord);
    if (records < header.Count)
        return Fail(problem, DescribeCutShort(dump.GetSize(), FormatString("its %u records", header.Count),
                                              sizeof(header), needed));
    if (records != header.Count)
        return Fail(problem, FormatString("%u records do not match %zu bytes", header.Count, dump.GetSize()));
    // The 0 is the offset of Id, the first field of a record; Find describes the table in the same
    // way.
    const NamedRecordTable table{sizeof(header), header.Count, sizeof(SParticleRecord), 0, CNameString88::kCapacity};
    if (!table.Check(dump, problem))
        return false;
    // The table knows only the Id of each record, so the second name is checked here;
    // ListImageUses later takes it as text.
    for (uint32_t i = 0; i < header.Count; ++i) {
        if (!IsStoredNameValid(dump, table.GetRecordOffset(i) + offsetof(SParticleRecord, TextureId),
                               CNameString88::kCapacity))
            return Fail(problem, FormatString("record %u has a malformed texture name", i));
    }
    return true;
}

CParticleDeclarations& CParticleDeclarations::Instance()
{
    // Lives to the end of the process: emitters look their records up in it.
    static CParticleDeclarations* instance = new CParticleDeclarations();
    return *instance;
}

CParticleDeclarations::CParticleDeclarations()
    : CDeclarationDump(
          {"PAR", kVersion, kDumpFile, kXmlFile, kChannel, nullptr, CheckParticleDump, {"particles", "particle"}})
{
}

// Tries the single file first and turns to the folder of effect files only when that one gave
// nothing to read. A single file that was read but has faults of another kind does not bring the
// folder in.
std::vector<uint8_t> CParticleDeclarations::BuildFromXml()
{
    std::vector<SParticleRecord> records;
    // A rebuild starts afresh; emplace below would otherwise keep paths from the build before.
    m_Sources.clear();
    const auto readFile = [this, &records](const std::string& path, bool reportMissing) {
        // Each file is parsed into its own list, which joins the others only in the second
        // callback.
        std::vector<SParticleRecord> part;
        return ReadSource(
            path,
            [&part](const char* text, uint32_t length, int* open, CDeclarationValues& values) {
                return ParseParticleXml(text, length, part, open, values);
            },
            [this, &records, &part, &path] {
                // emplace leaves an existing entry alone, so an id declared in two files stays
                // with the first, the same one that Find answers.
                for (const SParticleRecord& record : part)
                    m_Sources.emplace(record.Id.GetText(), path);
                records.insert(records.end(), part.begin(), part.end());
            },
            reportMissing);
    };
    // The effect files are read when the single file cannot be.
    const ESourceRead single = readFile(kXmlFile, false);
    if (single == ESourceRead::Missing || single == ESourceRead::Unreadable) {
        std::vector<std::u16string> files;
        FindFiles(files, u"properties/particles/*.xml");
        // Nothing at all to build from is told as well: every effect would be missing.
        if (files.empty() && single == ESourceRead::Missing)
            ReportIncomplete(kXmlFile, "is missing, and no properties/particles/*.xml file is there");
        // These files were just listed, so one that is missing now is reported, unlike the
        // optional single file.
        for (const std::u16string& file : files)
            readFile(WideToUtf8(file), true);
    }
    return MakeParticleDump(std::move(records));
}

std::vector<CDeclarationDump::SImageUse> CParticleDeclarations::ListImageUses() const
{
    std::vector<SImageUse> uses;
    const CByteReader reader = m_Dump.GetReader();
    for (uint32_t i = 0; i < GetCount(); ++i) {
        const auto record =
            reader.Get<SParticleRecord>(sizeof(SParticleDumpHeader) + uint64_t(i) * sizeof(SParticleRecord));
        const std::string id = record.Id.GetText();
        const auto source = m_Sources.find(id);
        // m_Sources is filled only by a build from XML, so a loaded dump names itself; an id
        // without an entry falls back to the single file.
        const std::string file = IsFromDumpFile() ? kDumpFile : source != m_Sources.end() ? source->second : kXmlFile;
        uses.push_back({file, "particle \"" + id + "\"", record.TextureId.GetText()});
    }
    return uses;
}

// An empty dump has no header to read, so it is answered before the header is touched.
uint32_t CParticleDeclarations::GetCount() const
{
    return m_Dump.IsEmpty() ? 0 : m_Dump.GetReader().Get<SParticleDumpHeader>(0).Count;
}

// Null for a null id, an unknown one or when no dump is loaded. Ids are compared exactly, upper
// and lower case apart.
const SParticleRecord* CParticleDeclarations::Find(const char* id) const
{
    if (m_Dump.IsEmpty() || !id)
        return nullptr;
    const NamedRecordTable records{sizeof(SParticleDumpHeader), GetCount(), sizeof(SParticleRecord), 0,
                                   CNameString88::kCapacity};
    const CByteReader reader = m_Dump.GetReader();
    uint32_t found = records.Find(reader, id);
    if (found == NamedRecordTable::kNotFound)
        return nullptr;
    // The search lands anywhere in a run of one id; the first declared is the one used.
    while (found > 0 && std::strcmp(records.GetName(reader, found - 1), id) == 0)
        --found;
    // Points into the bytes of m_Dump, not to a copy, so it must not be used once that dump is
    // replaced.
    return reinterpret_cast<const SParticleRecord*>(m_Dump.GetBytes() + records.GetRecordOffset(found));
}

} // namespace kt::core
