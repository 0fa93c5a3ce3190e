#include "core/decl/SoundDeclarations.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/DeclarationSource.h"
#include "core/diag/Log.h"
#include "core/text/Format.h"
#include "core/xml/XmlLineCounter.h"
#include "core/xml/XmlParser.h"
#include "core/xml/XmlValueReport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kt::core {
namespace {

const char* const kDumpFile = "properties/sounds.bindump";
const char* const kXmlFile = "properties/sounds.xml";
const char* const kChannel = "resdecl";
constexpr uint32_t kMaxValueBytes = 1023;

bool Is(XmlPiece piece, const char* expected)
{
    return piece.length == std::strlen(expected) && std::memcmp(piece.data, expected, piece.length) == 0;
}

// A record as the builder starts it: the values of a sound that gives no attributes.
SSoundRecord MakeDefaultRecord()
{
    SSoundRecord record{};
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

struct CBuild {
    const char* FileName;
    CXmlLineCounter Lines;
    std::vector<SSoundRecord> Records;
    bool HasCurrent = false;
    int CurrentLine = 0;
    std::vector<int32_t> GroupFlags;

    SSoundRecord& Current() { return Records.back(); }

    void Refuse(const char* attribute, const char* why)
    {
        CLog::Instance().Print(kChannel, LogWarning, "%s: sound %u: attribute \"%s\" %s, ignored", FileName,
                               static_cast<unsigned>(Records.size()), attribute, why);
    }

    // As the C library converts it; a value it does not read whole is said, and what the
    // conversion gave is kept.
    float ReadFloat(const char* attribute, const std::string& text)
    {
        char* end = nullptr;
        const float value = static_cast<float>(std::strtod(text.c_str(), &end));
        if (!ReadWhole(text.c_str(), end) || !std::isfinite(value))
            ReportXmlValue(kChannel, DescribeXmlPlace(FileName, CurrentLine), text, attribute, "sound",
                           "a valid float", FormatString("%g is used", static_cast<double>(value)));
        return value;
    }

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
                GroupFlags.back() = text.find("load_on_demand") != std::string::npos ? kSoundFlagLoadOnDemand : 0;
            }
            return;
        }
        if (value.length > kMaxValueBytes) {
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
            std::string path = text;
            for (char& c : path) {
                if (c == '\\')
                    c = '/';
                else if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c | 0x20);
            }
            StoreName("file", path, record.File);
        } else if (Is(name, "balance")) {
            record.Balance = static_cast<float>(std::strtod(text.c_str(), nullptr));
        } else if (Is(name, "volume")) {
            record.Volume = ReadFloat("volume", text);
        } else if (Is(name, "concurrent_sound_play_delay")) {
            record.PlayDelay = static_cast<float>(std::strtod(text.c_str(), nullptr));
        } else if (Is(name, "speed")) {
            record.Speed = static_cast<float>(std::strtod(text.c_str(), nullptr));
        } else if (Is(name, "priority")) {
            record.Priority = std::atoi(text.c_str());
        } else if (Is(name, "repeat")) {
            record.Repeat = std::atoi(text.c_str());
        } else if (Is(name, "max_concurrent_sound_play")) {
            record.MaxConcurrent = std::atoi(text.c_str());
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
        build.CurrentLine = build.Lines.LineOf(name.data);
    } else if (Is(name, "sound_group")) {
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
        if (build.HasCurrent)
            build.Current().Flags = build.GroupFlags.empty() ? 0 : build.GroupFlags.back();
        build.HasCurrent = false;
    } else if (Is(name, "sound_group")) {
        if (!build.GroupFlags.empty())
            build.GroupFlags.pop_back();
    }
}

} // namespace

bool BuildSoundDump(const char* xml, uint32_t length, std::vector<uint8_t>& dump, int* openAtEnd)
{
    CBuild build{kXmlFile, CXmlLineCounter(xml, length), {}, false, 0, {}};
    if (!ParseXml(xml, length, &build, OnElementStart, OnAttribute, nullptr, OnElementEnd, nullptr, openAtEnd))
        return false;
    CBinDumpWriter writer("SNDS");
    const uint32_t count = static_cast<uint32_t>(build.Records.size());
    writer.Append(&count, sizeof(count));
    for (const SSoundRecord& record : build.Records)
        writer.AppendRecord(record);
    dump = writer.Take();
    return true;
}

bool CheckSoundDump(const CByteReader& dump, std::string& problem)
{
    uint32_t count = 0;
    if (!dump.Read(4, count)) {
        problem = "shorter than its header";
        return false;
    }
    if (!dump.Contains(kSoundDumpHeaderSize, uint64_t(count) * sizeof(SSoundRecord))) {
        problem = "shorter than its " + std::to_string(count) + " records";
        return false;
    }
    return true;
}

uint32_t GetSoundRecordCount(const CByteReader& dump)
{
    std::string problem;
    if (!CheckSoundDump(dump, problem))
        return 0;
    return dump.Get<uint32_t>(4);
}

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
        // The dump is taken as it stands; only a block too short for what it claims is
        // refused, since reading it would run past its end.
        if (!m_Dump.HasMagic("SNDS"))
            CLog::Instance().Print(kChannel, LogWarning, "%s does not start with \"SNDS\"",
                                   CFileSystem::NameOfRead(m_Dump.GetBytes(), kDumpFile).c_str());
        if (m_Dump.Verify(kDumpFile, CheckSoundDump))
            return true;
        m_Problems.Keep(m_Dump.GetProblemFile(), m_Dump.GetProblemWhat());
    } else if (!unread.Path.empty()) {
        // As a damaged dump: told, and the XML is read in its place.
        m_Problems.Report(unread.Path, unread.What);
    }
    return BuildFromXml(kXmlFile);
}

bool CSoundDeclarations::BuildFromXml(const char* fileName)
{
    m_Dump.Release();
    CDeclarationSource source(fileName, CDeclarationSource::EFrom::FileSystem);
    if (!source.Open(m_Problems, true))
        return false;
    std::vector<uint8_t> dump;
    int open = 0;
    const bool built = BuildSoundDump(source.GetText(), source.GetSize(), dump, &open);
    // The sounds read before the damage still play.
    if (!source.CheckParse(built, open, {"sounds"}, m_Problems))
        return false;
    m_Dump.Adopt(std::move(dump));
    return !m_Dump.IsEmpty();
}

bool CSoundDeclarations::SaveDump() const
{
    return m_Dump.IsOwned() && m_Dump.WriteToFile(kDumpFile);
}

} // namespace kt::core
