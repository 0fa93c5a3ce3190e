/*
 * Produces the block of sound records that the game loads, either taken ready-made from the dump
 * file or built in memory from XML. Load tries the dump first and falls back to the XML when the
 * dump is absent, unreadable or too short for its count. On the XML path the parser callbacks
 * share one CBuild: an element start adds a default record, attributes overwrite its fields, and
 * the element end adds the flags of the enclosing group. BuildSoundDump then writes the count and
 * the records behind the magic. The free functions read such a block back and work on either
 * origin alike.
 */
#include "core/decl/SoundDeclarations.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/DeclarationSource.h"
#include "core/diag/Log.h"
#include "core/decl/DeclarationValues.h"
#include "core/xml/XmlParser.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace kt::core {
namespace {

const char* const kDumpFile = "properties/sounds.bindump";
const char* const kXmlFile = "properties/sounds.xml";
const char* const kChannel = "resdecl";
constexpr uint32_t kMaxValueBytes = 1023;

// The lengths must agree before memcmp runs, so it stays inside the piece and a prefix is no
// match: "sound" does not match "sound_group".
bool Is(XmlPiece piece, const char* expected)
{
    return piece.length == std::strlen(expected) && std::memcmp(piece.data, expected, piece.length) == 0;
}

// A record as the builder starts it: the values of a sound that gives no attributes.
SSoundRecord MakeDefaultRecord()
{
    SSoundRecord record{};
    // The names start empty, and their hashes are set here because StoreName runs only for
    // attributes that are present.
    record.File.UpdateHash();
    record.Id.UpdateHash();
    record.GroupTemplate.UpdateHash();
    record.Balance = 0.0f;
    record.Volume = 100.0f;
    record.Priority = 0;
    record.Repeat = 1;
    record.MaxConcurrent = -1;
    record.Flags = 0;
    record.PlayDelay = -1.0f;
    record.Speed = 1.0f;
    return record;
}

// A value on a bound comes back as it is, and so does NaN, which fails both comparisons.
double Clamp(double value, double low, double high)
{
    return value < low ? low : value > high ? high : value;
}

// What each number takes, and what the audio manager plays with when given another one
// (-2 keeps the sound's own value, other values outside are brought into the range).
const CDeclarationValues::SRange kBalance{"a number from -1 to 1", -1.0, 1.0,
                                          [](double v) { return v == -2.0 ? 0.0 : Clamp(v, -1.0, 1.0); }};
// There is no case for -2 here: the clamp takes it to 0, as it takes 150 to 100.
const CDeclarationValues::SRange kVolume{"a number from 0 to 100", 0.0, 100.0,
                                         [](double v) { return Clamp(v, 0.0, 100.0); }};
const CDeclarationValues::SRange kPriority{"a whole number of 0 or more", 0.0, INT32_MAX,
                                           [](double v) { return v < 0.0 ? 0.0 : v; }};
// -2 is tested before the lower bound, or it would turn into -1 and repeat endlessly. So -2 gives
// 1, -3 gives -1 and 4 stays 4.
const CDeclarationValues::SRange kRepeat{"a whole number of -1 (endless) or more", -1.0, INT32_MAX,
                                         [](double v) { return v == -2.0 ? 1.0 : v < -1.0 ? -1.0 : v; }};
// The speed is taken and never used: every sound plays at its own speed.
const CDeclarationValues::SRange kSpeed{"a number above 0", std::numeric_limits<double>::denorm_min(), HUGE_VAL,
                                        [](double) { return 1.0; }};

// The state of one parse. Records and Lines grow together, one entry for each sound element, so an
// index names the same sound in both. HasCurrent decides whether an attribute goes to a record or
// to a group. GroupFlags is a stack with one entry for each open group, the innermost last.
struct CBuild {
    const char* FileName;
    CDeclarationValues& Values;
    std::vector<SSoundRecord> Records;
    std::vector<int> Lines;
    bool HasCurrent = false;
    std::vector<int32_t> GroupFlags;

    // Needs at least one record, which HasCurrent vouches for. The reference holds until the next
    // push_back, which may move the records.
    SSoundRecord& Current() { return Records.back(); }

    // The number printed is the count of records so far, so the third sound of the document is
    // told as sound 3.
    void Refuse(const char* attribute, const char* why)
    {
        CLog::Instance().Print(kChannel, LogWarning, "%s: sound %u: attribute \"%s\" %s, ignored", FileName,
                               static_cast<unsigned>(Records.size()), attribute, why);
    }

    // N is deduced from the field, so one function serves names of different capacities.
    template <uint16_t N>
    void StoreName(const char* attribute, const std::string& value, CNameString<char, N>& name)
    {
        if (!MakeDumpName(value, name))
            Refuse(attribute, "does not fit its name");
    }

    void OnAttribute(XmlPiece name, XmlPiece value)
    {
        if (!HasCurrent) {
            // Group flags; a "flags" outside every group has nothing to set.
            if (Is(name, "flags") && !GroupFlags.empty()) {
                const std::string text(value.data, value.length);
                // A substring search, so the word is found among others in the value; a value
                // without it sets the group back to 0.
                GroupFlags.back() = text.find("load_on_demand") != std::string::npos ? kSoundFlagLoadOnDemand : 0;
            }
            return;
        }
        // Checked before the value is copied; exactly 1023 bytes still pass.
        if (value.length > kMaxValueBytes) {
            // The piece carries a length, while Refuse prints with %s, so the name is copied into
            // a terminated string that lives until the call returns.
            Refuse(std::string(name.data, name.length).c_str(), "is longer than 1023 bytes");
            return;
        }
        const std::string text(value.data, value.length);
        SSoundRecord& record = Current();
        if (Is(name, "id")) {
            StoreName("id", text, record.Id);
        } else if (Is(name, "group_template")) {
            StoreName("group_template", text, record.GroupTemplate);
        } else if (Is(name, "file")) {
            // Folds the path to one spelling: "Sfx\Hit.OGG" becomes "sfx/hit.ogg". Setting bit
            // 0x20 turns 'A' (0x41) into 'a' (0x61); the range test keeps bytes other than A to Z
            // unchanged.
            std::string path = text;
            for (char& c : path) {
                if (c == '\\')
                    c = '/';
                else if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c | 0x20);
            }
            StoreName("file", path, record.File);
        } else if (Is(name, "balance")) {
            record.Balance = Values.Float("balance", text, kBalance);
        } else if (Is(name, "volume")) {
            record.Volume = Values.Float("volume", text, kVolume);
        } else if (Is(name, "concurrent_sound_play_delay")) {
            record.PlayDelay = Values.Float("concurrent_sound_play_delay", text);
        } else if (Is(name, "speed")) {
            record.Speed = Values.Float("speed", text, kSpeed);
        } else if (Is(name, "priority")) {
            record.Priority = Values.Int("priority", text, kPriority);
        } else if (Is(name, "repeat")) {
            record.Repeat = Values.Int("repeat", text, kRepeat);
        } else if (Is(name, "max_concurrent_sound_play")) {
            record.MaxConcurrent = Values.Int("max_concurrent_sound_play", text);
        }
    }
};

void OnElementStart(void* context, XmlStackEntry* stack, int depth)
{
    CBuild& build = *static_cast<CBuild*>(context);
    const XmlPiece name = stack[depth].name;
    if (Is(name, "sound")) {
        build.Records.push_back(MakeDefaultRecord());
        build.HasCurrent = true;
        // Enter has to come before GetLine, so that the line stored is the one of this element.
        build.Values.Enter(name);
        build.Lines.push_back(build.Values.GetLine());
    } else if (Is(name, "sound_group")) {
        // A group starts at 0 even inside another one, so a nested group without "flags" does not
        // take over the outer group's value.
        build.GroupFlags.push_back(0);
    }
}

void OnAttribute(void* context, XmlStackEntry*, int, XmlPiece name, XmlPiece value, bool)
{
    static_cast<CBuild*>(context)->OnAttribute(name, value);
}

void OnElementEnd(void* context, XmlStackEntry* stack, int depth)
{
    CBuild& build = *static_cast<CBuild*>(context);
    const XmlPiece name = stack[depth].name;
    if (Is(name, "sound")) {
        // Only the innermost open group counts; a sound outside every group gets 0.
        if (build.HasCurrent)
            build.Current().Flags = build.GroupFlags.empty() ? 0 : build.GroupFlags.back();
        // From here on attributes reach the group branch of OnAttribute again.
        build.HasCurrent = false;
    } else if (Is(name, "sound_group")) {
        // pop_back on an empty vector is undefined, hence the test.
        if (!build.GroupFlags.empty())
            build.GroupFlags.pop_back();
    }
}

} // namespace

// The problem list lives only for this call, so the caller learns of bad numbers from the log
// alone.
bool BuildSoundDump(const char* xml, uint32_t length, std::vector<uint8_t>& dump, int* openAtEnd)
{
    CDeclarationProblems problems(kChannel);
    CDeclarationValues values(kXmlFile, xml, length, problems);
    return BuildSoundDump(xml, length, dump, openAtEnd, values);
}

bool BuildSoundDump(const char* xml, uint32_t length, std::vector<uint8_t>& dump, int* openAtEnd,
                    CDeclarationValues& values, std::vector<int>* lines)
{
    CBuild build{kXmlFile, values, {}, {}, false, {}};
    // On failure dump and lines keep what the caller had in them.
    if (!ParseXml(xml, length, &build, OnElementStart, OnAttribute, nullptr, OnElementEnd, nullptr, openAtEnd))
        return false;
    CBinDumpWriter writer("SNDS");
    const uint32_t count = static_cast<uint32_t>(build.Records.size());
    // Magic and count make up the 8 header bytes, so two sounds give 8 + 2 * 352 = 712 bytes.
    writer.Append(&count, sizeof(count));
    for (const SSoundRecord& record : build.Records)
        writer.AppendRecord(record);
    dump = writer.Take();
    if (lines)
        *lines = std::move(build.Lines);
    return true;
}

bool CheckSoundDump(const CByteReader& dump, std::string& problem)
{
    uint32_t count = 0;
    if (!dump.Read(4, count)) {
        problem = "shorter than its header";
        return false;
    }
    // The product is taken in 64 bits: a count of 12201612 would wrap to 128 in 32 bits and let a
    // tiny block pass.
    if (!dump.Contains(kSoundDumpHeaderSize, uint64_t(count) * sizeof(SSoundRecord))) {
        problem = "shorter than its " + std::to_string(count) + " records";
        return false;
    }
    return true;
}

// Runs the whole check again, so 0 stands for a damaged block as well as for one without sounds.
uint32_t GetSoundRecordCount(const CByteReader& dump)
{
    std::string problem;
    if (!CheckSoundDump(dump, problem))
        return 0;
    return dump.Get<uint32_t>(4);
}

// The index is measured against the end of the block, not against the stored count; callers stay
// below GetSoundRecordCount.
bool ReadSoundRecord(const CByteReader& dump, uint32_t index, SSoundRecord& record)
{
    return dump.Read(kSoundDumpHeaderSize + uint64_t(index) * sizeof(SSoundRecord), record);
}

bool IsSoundRecordUsable(const SSoundRecord& record)
{
    return record.File.IsValid() && record.Id.IsValid() && record.GroupTemplate.IsValid();
}

bool CSoundDeclarations::Load()
{
    m_Dump.Release();
    m_Problems.Clear();
    SUnreadFile unread;
    if (m_Dump.Load(kDumpFile, &unread)) {
        m_Source = CFileSystem::NameOfRead(m_Dump.GetBytes(), kDumpFile);
        // Lines left from an earlier XML build would give DescribeRecord wrong places for these
        // records.
        m_Lines.clear();
        // The dump is taken as it stands; only a block too short for what it claims is
        // refused, since reading it would run past its end.
        if (!m_Dump.HasMagic("SNDS"))
            CLog::Instance().Print(kChannel, LogWarning, "%s does not start with \"SNDS\"", m_Source.c_str());
        if (m_Dump.Verify(kDumpFile, CheckSoundDump))
            return true;
        m_Problems.Keep(m_Dump.GetProblemFile(), m_Dump.GetProblemWhat());
    } else if (!unread.Path.empty()) {
        // As a damaged dump: told, and the XML is read in its place.
        m_Problems.Report(unread.Path, unread.What);
    }
    // Reached for a missing, an unreadable and a too short dump. BuildFromXml does not clear the
    // problems, so what was noted about the dump stays in the list.
    return BuildFromXml(kXmlFile);
}

bool CSoundDeclarations::BuildFromXml(const char* fileName)
{
    m_Dump.Release();
    m_Lines.clear();
    CDeclarationSource source(fileName, CDeclarationSource::EFrom::FileSystem);
    if (!source.Open(m_Problems, true))
        return false;
    std::vector<uint8_t> dump;
    int open = 0;
    CDeclarationValues values(source.GetName(), source.GetText(), source.GetSize(), m_Problems);
    std::vector<int> lines;
    const bool built = BuildSoundDump(source.GetText(), source.GetSize(), dump, &open, values, &lines);
    // The sounds read before the damage still play.
    if (!source.CheckParse(built, open, {"sounds"}, m_Problems))
        return false;
    // From here m_Dump owns the bytes, which is what SaveDump asks for.
    m_Dump.Adopt(std::move(dump));
    m_Source = source.GetName();
    m_Lines = std::move(lines);
    // A document without sounds still gives the 8 header bytes, so it counts as loaded.
    return !m_Dump.IsEmpty();
}

std::string CSoundDeclarations::DescribeRecord(uint32_t index) const
{
    // An index past the lines, or a line of 0 or less, falls back to the file name alone.
    if (index < m_Lines.size() && m_Lines[index] > 0)
        return m_Source + ":" + std::to_string(m_Lines[index]);
    return m_Source;
}

bool CSoundDeclarations::SaveDump() const
{
    return m_Dump.IsOwned() && m_Dump.WriteToFile(kDumpFile);
}

} // namespace kt::core
