/*
 * Turns clip XML into binary blocks and joins them into one dump. ParseXml calls three callbacks
 * that pass each event to a CClipBuild, which assembles one clip at a time in a work block;
 * EndClip copies the finished bytes into m_Clips under the clip's id. The level that ElementStart
 * puts in an element's user word decides what Attribute and ElementEnd do with it. MakeDump then
 * writes a directory followed by the blocks. The source has to be set before Parse, which records
 * it for every clip stored.
 */
#include "core/decl/ClipsLoader.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/ClipDumpFormat.h"
#include "core/decl/DeclarationValues.h"
#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/text/Utf.h"
#include "core/xml/XmlParser.h"

#include <algorithm>
#include <cstring>

namespace kt::core {
namespace {

const char* const kChannel = "anim";
// In bytes. A longer value is dropped, not cut, and the attribute keeps what it had.
constexpr uint32_t kMaxValueLength = 1023;

// What an open element of the document is to the build (kept in the parser's user word).
enum ELevel : uintptr_t { LevelOther = 0, LevelClip, LevelElement, LevelKeypoint, LevelSound, LevelEvent, LevelPoint };

// The order sub-records must come in within one element record.
enum EStage { StagePoints = 0, StageKeypoints, StageSounds, StageEvents };

// The compare is case-sensitive, which keeps the "Clip" that opens a clip apart from the "clip"
// element that nests one. Lengths are compared first, so memcmp stays inside both texts.
bool Is(XmlPiece piece, const char* expected)
{
    return piece.length == std::strlen(expected) && std::memcmp(piece.data, expected, piece.length) == 0;
}

// Exactly "true" counts; "1" and "True" give false.
bool ToBool(const std::string& text)
{
    return text == "true";
}

// A refused text leaves the earlier name in place, which is the empty one in a fresh record. A
// CNameString88 takes up to 87 bytes.
template <uint16_t N>
void ToName(const std::string& text, CNameString<char, N>& name, const char* attribute)
{
    if (!MakeDumpName(text, name))
        CLog::Instance().Print(kChannel, LogError, "clip attribute %s: \"%s\" is longer than %u characters", attribute,
                               text.c_str(), unsigned(N - 1));
}

// Holds the clip being built at the front of m_Block: its head at offset 0, then the element
// records in document order. Records are named by offset, not by pointer, because Reserve may move
// the block. While an element is open it is the last record, so its sub-records are appended at
// m_Used and its size grows with them.
class CClipBuild {
public:
    // The block grows as a clip needs it: most clips are a few KiB, and zeroing the whole
    // work block for every parse cost more than the parse.
    CClipBuild(std::map<std::string, std::vector<uint8_t>>& clips, std::vector<std::string>& stored,
               CDeclarationValues& values)
        : m_Clips(clips), m_Stored(stored), m_Values(values), m_Block(4096)
    {
    }

    void ElementStart(XmlStackEntry* stack, int depth);
    void Attribute(XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value);
    void ElementEnd(XmlStackEntry* stack, int depth);

private:
    // Gives a copy, because a reference into the block would not survive its growth.
    template <typename T>
    T Get(uint32_t offset) const
    {
        T value;
        std::memcpy(static_cast<void*>(&value), m_Block.data() + offset, sizeof(T));
        return value;
    }
    // Changes to a copy from Get count for nothing until they are put back. The caller must have
    // reserved the bytes.
    template <typename T>
    void Put(uint32_t offset, const T& value)
    {
        std::memcpy(m_Block.data() + offset, &value, sizeof(T));
    }
    // Room for size more bytes and the terminator; a clip that does not fit is refused.
    bool Reserve(uint32_t size);
    void StartClip();
    void StartElement(XmlPiece name);
    uintptr_t StartSubRecord(XmlPiece name);
    void ClipAttribute(const char* name, const std::string& value);
    void ElementAttribute(const char* name, const std::string& value);
    void KindAttribute(const char* name, const std::string& value);
    void SubAttribute(uintptr_t level, const char* name, const std::string& value);
    void EndClip();
    // Four corners, "x y" each.
    void ReadQuad(const char* name, const std::string& value, CQuad& quad);

    std::map<std::string, std::vector<uint8_t>>& m_Clips;
    std::vector<std::string>& m_Stored; // the ids stored by this parse
    CDeclarationValues& m_Values;
    // Reused from clip to clip, so bytes past m_Used may be left from an earlier one; each new
    // record clears its own.
    std::vector<uint8_t> m_Block;
    bool m_InClip = false;
    // Set when the clip outgrows the limit; the rest of it is then ignored and EndClip stores
    // nothing.
    bool m_Refused = false;
    // The next free byte, which is also the block's size so far without its terminator.
    uint32_t m_Used = 0;
    uint32_t m_Element = 0; // offset of the open element record, 0 for none
    // The latest kind of sub-record taken by the open element; it never goes back within one
    // element.
    int m_Stage = StagePoints;
    // One limit message per element, whichever kind of sub-record ran over.
    bool m_LimitShown = false;
    uint32_t m_Sub = 0; // offset of the open sub-record, 0 for none
};

// The extra 4 bytes keep room for the terminator, so EndClip can write it without asking. The
// block at least doubles, up to the limit: with 3900 bytes used, 372 more need 4276, and a block
// of 4096 grows to 8192 if the limit allows. Only room is made here; the caller advances m_Used.
bool CClipBuild::Reserve(uint32_t size)
{
    const uint64_t needed = uint64_t(m_Used) + size + 4;
    if (needed <= ClipsLoader::kWorkBlockSize) {
        if (needed > m_Block.size())
            m_Block.resize(std::min<uint64_t>(std::max<uint64_t>(needed, m_Block.size() * 2), ClipsLoader::kWorkBlockSize));
        return true;
    }
    if (!m_Refused)
        CLog::Instance().Print(kChannel, LogError, "clip '%s' is larger than %u bytes and is left out",
                               Get<SClipHead>(0).Id.GetText(), ClipsLoader::kWorkBlockSize);
    m_Refused = true;
    return false;
}

void CClipBuild::StartClip()
{
    m_InClip = true;
    m_Refused = false;
    m_Element = 0;
    m_Sub = 0;
    std::fill(m_Block.begin(), m_Block.begin() + sizeof(SClipHead), 0);
    SClipHead head{};
    // Empty names get their hash too, so a name that no attribute sets is still a complete one.
    // StartElement and StartSubRecord do the same.
    head.Id.UpdateHash();
    // Provisional; EndClip writes the real size.
    head.Size = sizeof(SClipHead);
    Put(0, head);
    m_Used = sizeof(SClipHead);
}

// Appends an element record with an empty part of its kind. When there is no room m_Element stays
// 0, by which ElementStart knows that nothing was opened.
void CClipBuild::StartElement(XmlPiece name)
{
    SClipElementHead head{};
    if (Is(name, "image"))
        head.Kind = ClipElementImage;
    else if (Is(name, "clip"))
        head.Kind = ClipElementClip;
    else if (Is(name, "text"))
        head.Kind = ClipElementText;
    else if (Is(name, "particle"))
        head.Kind = ClipElementParticle;
    else
        head.Kind = ClipElementPath;
    // A path starts with 0 points, so its part is 4 bytes and its record 280; an image record
    // starts at 276 + 96 = 372.
    const uint32_t partSize = ClipKindPartSize(head.Kind, 0);
    if (!Reserve(sizeof(head) + partSize))
        return;
    head.Size = sizeof(head) + partSize;
    head.Id.UpdateHash();
    head.Path.UpdateHash();
    m_Element = m_Used;
    Put(m_Element, head);
    // Taken after Reserve, which may have moved the block.
    uint8_t* part = m_Block.data() + m_Element + sizeof(head);
    // For a path this is the whole set-up: not closed and no points. The other kinds also need the
    // hashes of their empty names, set below.
    std::memset(part, 0, partSize);
    switch (head.Kind) {
    case ClipElementImage:
    case ClipElementClip: {
        CNameString88 resource;
        resource.UpdateHash();
        Put(m_Element + sizeof(head), resource);
        break;
    }
    case ClipElementParticle: {
        SClipParticlePart particle{};
        particle.ParticleId.UpdateHash();
        Put(m_Element + sizeof(head), particle);
        break;
    }
    case ClipElementText: {
        SClipTextPart text{};
        text.Font.UpdateHash();
        text.Background.UpdateHash();
        text.Text.UpdateHash();
        Put(m_Element + sizeof(head), text);
        break;
    }
    default:
        break;
    }
    m_Used += head.Size;
    m_Stage = StagePoints;
    m_LimitShown = false;
}

// Appends a keypoint, sound, event or path point to the open element and returns its level.
// LevelOther means that the tag was not taken, so its attributes are ignored as well.
uintptr_t CClipBuild::StartSubRecord(XmlPiece name)
{
    // This is a copy, and count points into it; the raised count reaches the block with the Put at
    // the end.
    SClipElementHead head = Get<SClipElementHead>(m_Element);
    uintptr_t level = LevelOther;
    int stage = StagePoints;
    uint8_t* count = nullptr;
    const char* limitText = nullptr;
    uint32_t size = 0;
    if (Is(name, "kp")) {
        level = LevelKeypoint;
        stage = StageKeypoints;
        count = &head.KeypointCount;
        limitText = "ClipsLoader - clip can't have more than 255 keypoints, aborting";
        size = sizeof(SClipKeypoint);
    } else if (Is(name, "sd")) {
        level = LevelSound;
        stage = StageSounds;
        count = &head.SoundCount;
        limitText = "ClipsLoader - clip can't have more than 255 soundpoints, aborting";
        size = sizeof(SClipTimedName);
    } else if (Is(name, "kpid")) {
        level = LevelEvent;
        stage = StageEvents;
        count = &head.EventCount;
        size = sizeof(SClipTimedName);
    } else if (Is(name, "p") && head.Kind == ClipElementPath) {
        level = LevelPoint;
        stage = StagePoints;
        limitText = "ClipsLoader - path can't have more than 255 points, aborting";
        size = sizeof(SClipPathPoint);
    } else {
        return LevelOther;
    }
    // Records hold counts but no offsets, so CheckElement finds keypoints right behind the part
    // and timed names behind the keypoints. A "kp" appended after an "sd" would be read as part of
    // a timed name, so it is left out. An equal stage passes, which lets a kind repeat.
    if (stage < m_Stage) {
        CLog::Instance().Print(kChannel, LogError,
                               "clip '%s', element '%s': a \"%.*s\" after later sub-elements is left out "
                               "(points, then kp, then sd, then kpid)",
                               Get<SClipHead>(0).Id.GetText(), head.Id.GetText(), int(name.length), name.data);
        return LevelOther;
    }
    // For kinds other than a path these 4 bytes belong to that kind's own part. They are copied
    // but not written back, since the last Put is for points alone.
    SClipPathPart path = Get<SClipPathPart>(m_Element + sizeof(SClipElementHead));
    uint8_t& used = level == LevelPoint ? path.PointCount : *count;
    // The counts are single bytes, and a 256th entry would wrap the count to 0. The extra entry is
    // dropped, while the clip itself goes on.
    if (used >= kClipMaxSubRecords) {
        if (!m_LimitShown) {
            if (limitText)
                ShowMessageBox("Error", limitText);
            else
                CLog::Instance().Print(kChannel, LogError, "clip '%s', element '%s': more than 255 keypoint ids",
                                       Get<SClipHead>(0).Id.GetText(), head.Id.GetText());
        }
        m_LimitShown = true;
        return LevelOther;
    }
    if (!Reserve(size))
        return LevelOther;
    m_Stage = stage;
    // Never 0 for a real sub-record, because the clip head fills the first 120 bytes; the same
    // holds for m_Element.
    m_Sub = m_Used;
    std::memset(m_Block.data() + m_Sub, 0, size);
    if (level == LevelKeypoint) {
        SClipKeypoint keypoint{};
        // A keypoint without a "c" gets this color, whatever the default constructor of CColor
        // sets.
        keypoint.Color = CColor(0, 0, 0, 0);
        Put(m_Sub, keypoint);
    } else if (level == LevelSound || level == LevelEvent) {
        SClipTimedName entry{};
        entry.Name.UpdateHash();
        Put(m_Sub, entry);
    }
    // Count, record size and m_Used move together, so the record ends exactly at m_Used. An image
    // record of 372 bytes becomes 444 with its first keypoint.
    ++used;
    head.Size += size;
    m_Used += size;
    Put(m_Element, head);
    if (level == LevelPoint)
        Put(m_Element + sizeof(SClipElementHead), path);
    return level;
}

// Gives each opened tag its level. Tags that are not taken keep LevelOther, and so their
// attributes and end tags change nothing in the clip.
void CClipBuild::ElementStart(XmlStackEntry* stack, int depth)
{
    XmlStackEntry& entry = stack[depth];
    entry.user[0] = LevelOther;
    m_Values.Enter(entry.name);
    // A "Clip" inside an open clip starts nothing, so the outer clip's bytes stay as they are.
    if (Is(entry.name, "Clip")) {
        if (!m_InClip) {
            StartClip();
            entry.user[0] = LevelClip;
        }
        return;
    }
    // Tags inside a sub-record are skipped, since sub-records have no children.
    if (!m_InClip || m_Refused || m_Sub != 0)
        return;
    // With no element open a tag may start one; with one open it can only be a sub-record, so
    // elements do not nest.
    if (m_Element == 0) {
        const bool kind = Is(entry.name, "image") || Is(entry.name, "clip") || Is(entry.name, "text") ||
                          Is(entry.name, "particle");
        // Paths only directly inside a top-level clip.
        const bool path = Is(entry.name, "path") && depth == 1 && stack[0].user[0] == LevelClip;
        if (kind || path) {
            StartElement(entry.name);
            if (m_Element != 0)
                entry.user[0] = LevelElement;
        }
        return;
    }
    entry.user[0] = StartSubRecord(entry.name);
}

// Routes the value by the level ElementStart gave the tag. Name and value are copied into strings
// first, because the handlers compare and convert terminated text.
void CClipBuild::Attribute(XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value)
{
    const uintptr_t level = stack[depth].user[0];
    if (level == LevelOther || m_Refused)
        return;
    const std::string key(name.data, name.length);
    if (value.length > kMaxValueLength) {
        CLog::Instance().Print(kChannel, LogError, "clip '%s': the value of %s is longer than %u bytes and is left out",
                               Get<SClipHead>(0).Id.GetText(), key.c_str(), kMaxValueLength);
        return;
    }
    const std::string text(value.data, value.length);
    if (level == LevelClip)
        ClipAttribute(key.c_str(), text);
    else if (level == LevelElement)
        ElementAttribute(key.c_str(), text);
    else if (m_Sub != 0)
        SubAttribute(level, key.c_str(), text);
}

// Works on a copy of the head and writes it back whole; unknown names change nothing.
void CClipBuild::ClipAttribute(const char* name, const std::string& value)
{
    SClipHead head = Get<SClipHead>(0);
    if (std::strcmp(name, "id") == 0)
        ToName(value, head.Id, name);
    else if (std::strcmp(name, "absolute_transform") == 0)
        head.Flags = ToBool(value) ? (head.Flags | ClipAbsoluteTransform) : (head.Flags & ~ClipAbsoluteTransform);
    else if (std::strcmp(name, "x") == 0)
        head.X = m_Values.Float(name, value);
    else if (std::strcmp(name, "y") == 0)
        head.Y = m_Values.Float(name, value);
    else if (std::strcmp(name, "w") == 0)
        head.Width = m_Values.Float(name, value);
    else if (std::strcmp(name, "h") == 0)
        head.Height = m_Values.Float(name, value);
    Put(0, head);
}

// Handles the attributes that all kinds share and passes the rest to KindAttribute. That path
// returns before the Put, since the head is unchanged and the part is written there.
void CClipBuild::ElementAttribute(const char* name, const std::string& value)
{
    SClipElementHead head = Get<SClipElementHead>(m_Element);
    if (std::strcmp(name, "id") == 0)
        ToName(value, head.Id, name);
    else if (std::strcmp(name, "p") == 0)
        m_Values.Vector(name, value, head.Position);
    else if (std::strcmp(name, "py") == 0)
        ReadQuad(name, value, head.Quad);
    else if (std::strcmp(name, "a") == 0)
        head.Angle = m_Values.Float(name, value);
    else if (std::strcmp(name, "c") == 0)
        head.Color = m_Values.Color(name, value);
    else if (std::strcmp(name, "flip") == 0)
        head.Flip = m_Values.Int(name, value);
    else if (std::strcmp(name, "uflags") == 0)
        head.UserFlags = m_Values.Int(name, value);
    else if (std::strcmp(name, "at") == 0)
        head.LoopMode = m_Values.Int(name, value);
    else if (std::strcmp(name, "ad") == 0)
        head.Direction = m_Values.Int(name, value);
    else if (std::strcmp(name, "path") == 0)
        ToName(value, head.Path, name);
    else if (std::strcmp(name, "snap") == 0)
        head.Snap = ToBool(value);
    else if (std::strcmp(name, "add_b") == 0)
        head.Additive = ToBool(value);
    else if (std::strcmp(name, "vis") == 0)
        head.Visible = ToBool(value);
    else {
        KindAttribute(name, value);
        return;
    }
    Put(m_Element, head);
}

// The same name can be valid for one kind and ignored for another: "i_id" sets the name of an
// image but does nothing on a nested clip, which takes "clip_id".
void CClipBuild::KindAttribute(const char* name, const std::string& value)
{
    const int32_t kind = Get<SClipElementHead>(m_Element).Kind;
    const uint32_t at = m_Element + sizeof(SClipElementHead);
    if (kind == ClipElementPath && std::strcmp(name, "closed") == 0) {
        SClipPathPart part = Get<SClipPathPart>(at);
        // Any non-zero number is stored as 1.
        part.Closed = m_Values.Int(name, value) != 0;
        Put(at, part);
    } else if ((kind == ClipElementImage && std::strcmp(name, "i_id") == 0) ||
               (kind == ClipElementClip && std::strcmp(name, "clip_id") == 0)) {
        CNameString88 resource = Get<CNameString88>(at);
        ToName(value, resource, name);
        Put(at, resource);
    } else if (kind == ClipElementParticle) {
        SClipParticlePart part = Get<SClipParticlePart>(at);
        if (std::strcmp(name, "p_id") == 0)
            ToName(value, part.ParticleId, name);
        else if (std::strcmp(name, "adv_time") == 0)
            part.PrewarmTime = m_Values.Int(name, value);
        else if (std::strcmp(name, "fix_emit") == 0)
            part.FixedEmission = ToBool(value);
        else if (std::strcmp(name, "scale") == 0)
            part.ScaleMode = ToBool(value);
        Put(at, part);
    } else if (kind == ClipElementText) {
        SClipTextPart part = Get<SClipTextPart>(at);
        if (std::strcmp(name, "ft") == 0)
            ToName(value, part.Font, name);
        else if (std::strcmp(name, "tx_fl") == 0)
            part.TextFlags = m_Values.Int(name, value);
        else if (std::strcmp(name, "bnd") == 0)
            m_Values.Floats(name, value, part.Bounds, 4);
        else if (std::strcmp(name, "bk") == 0)
            ToName(value, part.Background, name);
        else if (std::strcmp(name, "bk_c") == 0)
            part.BackgroundColor = m_Values.Color(name, value);
        else if (std::strcmp(name, "ins") == 0)
            m_Values.Floats(name, value, part.Insets, 4);
        else if (std::strcmp(name, "tx") == 0) {
            std::string text = Utf8ToAnsi(value);
            // Unlike a name, which is refused when too long, a text is cut to at most 55 bytes.
            if (text.size() >= CNameString56::kCapacity) {
                size_t cut = CNameString56::kCapacity - 1;
                // text[cut] is the first byte to be dropped. If it has the form 10xxxxxx it
                // continues a character, so the cut moves back to that character's first byte.
                // With a two-byte character at 54 and 55, the cut goes from 55 to 54 and the whole
                // character is dropped.
                while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                    --cut; // keep whole characters
                CLog::Instance().Print(kChannel, LogWarning, "clip text \"%s\" is cut to %zu bytes", text.c_str(), cut);
                text.resize(cut);
            }
            MakeDumpName(text, part.Text);
        }
        Put(at, part);
    }
}

// Attribute names mean different things by level: "k" is the path parameter of a keypoint but the
// time of a sound or event, and "a" is a keypoint's angle but a point's anchor.
void CClipBuild::SubAttribute(uintptr_t level, const char* name, const std::string& value)
{
    if (level == LevelKeypoint) {
        SClipKeypoint keypoint = Get<SClipKeypoint>(m_Sub);
        if (std::strcmp(name, "t") == 0)
            keypoint.Time = m_Values.Int(name, value);
        else if (std::strcmp(name, "p") == 0)
            m_Values.Vector(name, value, keypoint.Position);
        else if (std::strcmp(name, "k") == 0)
            keypoint.PathParameter = m_Values.Float(name, value);
        else if (std::strcmp(name, "py") == 0)
            ReadQuad(name, value, keypoint.Quad);
        else if (std::strcmp(name, "a") == 0)
            keypoint.Angle = m_Values.Float(name, value);
        else if (std::strcmp(name, "c") == 0)
            keypoint.Color = m_Values.Color(name, value);
        else if (std::strcmp(name, "fl") == 0)
            keypoint.Flags = m_Values.Int(name, value);
        else if (std::strcmp(name, "cf") == 0)
            keypoint.ControlFlags = m_Values.Int(name, value);
        else if (std::strcmp(name, "itpl") == 0)
            keypoint.Interpolate = ToBool(value);
        Put(m_Sub, keypoint);
    } else if (level == LevelSound || level == LevelEvent) {
        SClipTimedName entry = Get<SClipTimedName>(m_Sub);
        if (std::strcmp(name, "k") == 0)
            entry.Time = m_Values.Int(name, value);
        else if (std::strcmp(name, "id") == 0)
            ToName(value, entry.Name, name);
        Put(m_Sub, entry);
    } else if (level == LevelPoint) {
        SClipPathPoint point = Get<SClipPathPoint>(m_Sub);
        if (std::strcmp(name, "p1") == 0)
            m_Values.Vector(name, value, point.Out);
        else if (std::strcmp(name, "p2") == 0)
            m_Values.Vector(name, value, point.In);
        else if (std::strcmp(name, "a") == 0)
            m_Values.Vector(name, value, point.Anchor);
        Put(m_Sub, point);
    }
}

// The array starts with the present corners, so a number that Floats does not fill keeps its old
// value. The order is x then y, corner by corner: corner 2 is in values 4 and 5.
void CClipBuild::ReadQuad(const char* name, const std::string& value, CQuad& quad)
{
    float values[8];
    for (int i = 0; i < 4; ++i) {
        values[2 * i] = quad.Corners[i].X;
        values[2 * i + 1] = quad.Corners[i].Y;
    }
    m_Values.Floats(name, value, values, 8);
    for (int i = 0; i < 4; ++i)
        quad.Corners[i] = CVector2(values[2 * i], values[2 * i + 1]);
}

// Closes what the tag opened. A tag with LevelOther closes nothing, so the end of an ignored child
// leaves the element or sub-record around it open.
void CClipBuild::ElementEnd(XmlStackEntry* stack, int depth)
{
    switch (stack[depth].user[0]) {
    case LevelClip:
        EndClip();
        break;
    case LevelElement:
        m_Element = 0;
        m_Sub = 0;
        break;
    case LevelKeypoint:
    case LevelSound:
    case LevelEvent:
    case LevelPoint:
        m_Sub = 0;
        break;
    default:
        break;
    }
    stack[depth].user[0] = LevelOther;
}

// Ends the chain and stores the clip. A refused clip leaves m_Clips untouched, so an earlier clip
// of the same id stays.
void CClipBuild::EndClip()
{
    m_InClip = false;
    m_Element = 0;
    m_Sub = 0;
    if (m_Refused)
        return;
    Put(m_Used, uint32_t(0));
    m_Used += 4;
    SClipHead head = Get<SClipHead>(0);
    // The size includes the terminator: a clip with one plain image has 120 + 372 + 4 = 496 bytes.
    head.Size = m_Used;
    Put(0, head);
    // Copies just the used bytes, as the work block serves the next clip. A repeated id replaces
    // the clip stored before.
    m_Clips[head.Id.GetText()] = std::vector<uint8_t>(m_Block.begin(), m_Block.begin() + m_Used);
    m_Stored.push_back(head.Id.GetText());
}

// The context is the CClipBuild whose address Parse gives to ParseXml; the three callbacks only
// restore its type.
void OnElementStart(void* context, XmlStackEntry* stack, int depth)
{
    static_cast<CClipBuild*>(context)->ElementStart(stack, depth);
}

void OnAttribute(void* context, XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value, bool)
{
    static_cast<CClipBuild*>(context)->Attribute(stack, depth, name, value);
}

void OnElementEnd(void* context, XmlStackEntry* stack, int depth)
{
    static_cast<CClipBuild*>(context)->ElementEnd(stack, depth);
}

} // namespace

// For callers without a value reader of their own: makes one for this text, with its problems on
// the same log channel.
bool ClipsLoader::Parse(const char* xml, uint32_t length, int* openAtEnd)
{
    CDeclarationProblems problems(kChannel);
    CDeclarationValues values(m_Source, xml, length, problems);
    return Parse(xml, length, openAtEnd, values);
}

// Clips go into m_Clips as they close, so those finished before an error remain even when this
// returns false. A caller that wants all or nothing parses into a separate loader and merges it
// with Add, as BuildFromXml does.
bool ClipsLoader::Parse(const char* xml, uint32_t length, int* openAtEnd, CDeclarationValues& values)
{
    std::vector<std::string> stored;
    CClipBuild build(m_Clips, stored, values);
    const bool parsed =
        ParseXml(xml, length, &build, OnElementStart, OnAttribute, nullptr, OnElementEnd, nullptr, openAtEnd);
    for (const std::string& id : stored)
        m_Sources[id] = m_Source;
    return parsed;
}

// Clips and sources are overwritten by the same rule, so an id taken from later also gets its file
// name.
void ClipsLoader::Add(const ClipsLoader& later)
{
    for (const auto& [id, block] : later.m_Clips)
        m_Clips[id] = block;
    for (const auto& [id, file] : later.m_Sources)
        m_Sources[id] = file;
}

std::vector<uint8_t> ClipsLoader::MakeDump() const
{
    // The version must equal kVersion in ClipDeclarations.cpp, or CheckClipDump is given a dump of
    // another version than it asks for.
    CBinDumpWriter writer("CLP", 2);
    const uint32_t count = static_cast<uint32_t>(m_Clips.size());
    writer.Append(&count, sizeof(count));
    // Blocks start right behind the directory: with 2 clips the first is at 8 + 2 * 100 = 208, and
    // if it has 496 bytes the second is at 704. Record sizes are all multiples of 4, so no padding
    // is needed between blocks.
    uint32_t offset = static_cast<uint32_t>(sizeof(SClipDumpHeader) + count * sizeof(SClipDirectoryEntry));
    // The map iterates by id in byte order, which gives the sorted directory that lookups need.
    for (const auto& [id, block] : m_Clips) {
        SClipDirectoryEntry entry{};
        // Cannot fail for size, since each id came out of a CNameString88.
        MakeDumpName(id, entry.Id);
        entry.Offset = offset;
        writer.AppendRecord(entry);
        offset += static_cast<uint32_t>(block.size());
    }
    // Has to run in the same order as the loop above, because the offsets were added up in that
    // order.
    for (const auto& [id, block] : m_Clips)
        writer.Append(block.data(), block.size());
    return writer.Take();
}

} // namespace kt::core
