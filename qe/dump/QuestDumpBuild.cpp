/*
 * Turns a parsed quest XML into the binary quest image: a four-byte header, then level, scene and
 * object records, each parent followed directly by its children. CQuestImageWriter walks the
 * document depth first and appends to one CDumpBuilder, so the order of calls is the order of the
 * bytes. A record is placed, filled and flushed before its children are written; counts and byte
 * sizes known only afterwards go in through the handle that Flush returned. An object whose hint
 * does not fit is rewound and not counted, so the counts match what was written.
 */
#include "qe/dump/DumpBuilder.h"
#include "qe/dump/Guid.h"
#include "qe/dump/NameField.h"
#include "qe/dump/QuestDump.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/dump/QuestXml.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace qe {
namespace {

// Attribute names made once: a name made for every read costs more than the search.
const CNameString88 kKey_alpha_video_id("alpha_video_id");
const CNameString88 kKey_angle("angle");
const CNameString88 kKey_animation_flags("animation_flags");
const CNameString88 kKey_clip_id("clip_id");
const CNameString88 kKey_color("color");
const CNameString88 kKey_ctype("ctype");
const CNameString88 kKey_flags("flags");
const CNameString88 kKey_flip_h("flip_h");
const CNameString88 kKey_flip_v("flip_v");
const CNameString88 kKey_guid("guid");
const CNameString88 kKey_hint("hint");
const CNameString88 kKey_id("id");
const CNameString88 kKey_image_id("image_id");
const CNameString88 kKey_object_flags("object_flags");
const CNameString88 kKey_offset("offset");
const CNameString88 kKey_size("size");
const CNameString88 kKey_use_alpha("use_alpha");
const CNameString88 kKey_video_id("video_id");
const CNameString88 kKey_work_area("work_area");

using kt::core::CSettingsGroup;

// The element's tag alone decides the kind, and case matters. An unknown tag is no error: it gives
// ObjectKindNone, an object stored as a header, with its hint if it has one, and no payload.
int16_t KindOf(const CSettingsGroup& element)
{
    const char* name = element.GetName().GetText();
    if (std::strcmp(name, "group") == 0)
        return ObjectKindGroup;
    if (std::strcmp(name, "area") == 0)
        return ObjectKindArea;
    if (std::strcmp(name, "clip") == 0)
        return ObjectKindClip;
    if (std::strcmp(name, "image") == 0)
        return ObjectKindImage;
    if (std::strcmp(name, "video") == 0)
        return ObjectKindVideo;
    return ObjectKindNone;
}

SQuestPoint ReadPoint(const CSettingsGroup& element, const CNameString88& attribute)
{
    const kt::core::CVector2 v = element.ReadVector2(attribute);
    return {v.X, v.Y};
}

// Numbers as "%i %i ..." reads them, each kept to the int range; fields not read keep
// what they held.
void ScanInts(const char* text, std::initializer_list<int32_t*> fields)
{
    int64_t numbers[4] = {};
    // numbers has four places, so a fifth field would be left untouched.
    const int count = static_cast<int>(std::min<size_t>(fields.size(), 4));
    // Copying the present values in first is what keeps a field the text does not reach: "640"
    // read into two fields changes only the first.
    for (int i = 0; i < count; ++i)
        numbers[i] = *fields.begin()[i];
    kt::core::ScanWholeNumbers(text, INT32_MIN, INT32_MAX, numbers, count);
    for (int i = 0; i < count; ++i)
        *fields.begin()[i] = static_cast<int32_t>(numbers[i]);
}

// Made for one document and one call of Build, as BuildQuestImage uses it.
class CQuestImageWriter {
public:
    explicit CQuestImageWriter(const CSettingsGroup& document) : m_Xml(document), m_Builder(Bound(document)) {}

    std::vector<uint8_t> Build()
    {
        // Three letters and the version byte make four bytes, so the first level record starts at
        // a multiple of 4. A document without levels gives these four bytes alone.
        uint8_t* header = m_Builder.PlaceBytes(4);
        std::memcpy(header, "QST", 3);
        header[3] = kQuestDumpVersion;
        m_Builder.Flush();
        for (const CSettingsGroup* level : m_Xml.GetLevels())
            WriteLevel(*level);
        return m_Builder.Join();
    }

private:
    // No element of the document makes more than the largest object record, unless it
    // has a long hint: a bound that falls short only costs the image one more move.
    static size_t Bound(const CSettingsGroup& document)
    {
        return CDumpBuilder::Count(document).Elements * (sizeof(SQuestObjectHeader) + sizeof(SQuestVideoPayload));
    }

    void WriteLevel(const CSettingsGroup& element)
    {
        // Taken before the record is placed, so that ByteSize covers the record and all its
        // scenes. A level that starts at 4 and leaves the total at 1004 gets 1000, which
        // NextLevelRecord adds to the record's address.
        const uint64_t start = m_Builder.GetTotal();
        auto* placed = m_Builder.Place<SQuestLevelRecord>();
        MakeNameField(placed->Name, CQuestXml::Text(element, kKey_id), true, "quest.xml: level id");
        // placed is not used after this line: the image may move while the scenes are appended, so
        // the fields filled in last go through the handle.
        auto level = m_Builder.Flush<SQuestLevelRecord>();
        int32_t count = 0;
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(element)) {
            WriteScene(*scene);
            ++count;
        }
        level->SceneCount = count;
        level->ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
    }

    void WriteScene(const CSettingsGroup& element)
    {
        const char* id = CQuestXml::Text(element, kKey_id);
        const CSettingsGroup* objects = m_Xml.FindContentPart(element, "objects");
        // Only a warning: the scene is still written, with an object count of 0, and keeps its
        // place and name in the level.
        if (!objects)
            kt::core::CLog::Instance().Print("quest", kt::core::LogWarning,
                                             "quest.xml: scene \"%s\" (guid \"%s\") has no scene_content with "
                                             "objects; it is empty",
                                             id, CQuestXml::Text(element, kKey_guid));
        const uint64_t start = m_Builder.GetTotal();
        auto* placed = m_Builder.Place<SQuestSceneRecord>();
        MakeNameField(placed->Name, id, true, "quest.xml: scene id");
        placed->Guid.Set(PackGuid(CQuestXml::Text(element, kKey_guid)));
        placed->Flags = element.GetInt(kKey_flags);
        // Numbers missing from size or work_area leave their fields as Place made them.
        ScanInts(CQuestXml::Text(element, kKey_size), {&placed->Width, &placed->Height});
        ScanInts(CQuestXml::Text(element, kKey_work_area),
                 {&placed->WorkArea[0], &placed->WorkArea[1], &placed->WorkArea[2], &placed->WorkArea[3]});
        auto scene = m_Builder.Flush<SQuestSceneRecord>();
        // Counts only the objects stored. The check follows exactly this many records, and a count
        // too high would lead it past the scene's last object.
        int32_t count = 0;
        if (objects) {
            for (const auto& child : objects->GetChildren())
                count += WriteObject(*child) ? 1 : 0;
        }
        scene->ObjectCount = count;
        scene->ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
    }

    // False, with nothing written, when the object cannot be stored.
    bool WriteObject(const CSettingsGroup& element)
    {
        // Marked before anything of the object is placed, so that Rewind drops the header along
        // with the hint.
        const CDumpBuilder::SMark mark = m_Builder.Mark();
        const int16_t kind = KindOf(element);
        const char* id = CQuestXml::Text(element, kKey_id);
        auto* header = m_Builder.Place<SQuestObjectHeader>();
        MakeNameField(header->Name, id, true, "quest.xml: object id");
        header->ObjectFlags = element.GetInt(kKey_object_flags);
        header->Guid.Set(PackGuid(CQuestXml::Text(element, kKey_guid)));
        MakeNameField(header->CustomType, CQuestXml::Text(element, kKey_ctype), true, "quest.xml: object ctype");
        header->Kind = kind;
        // Converted before it is measured: the length stored is that of the ANSI bytes, which can
        // be fewer than the UTF-8 ones.
        const std::string hint = kt::core::Utf8ToAnsi(CQuestXml::Text(element, kKey_hint));
        if (!hint.empty()) {
            // Always at least one zero byte, up to the next multiple of 4.
            const size_t padded = (hint.size() / 4 + 1) * 4;
            // A hint of 5 bytes takes (5 / 4 + 1) * 4 = 8, and one of 8 bytes takes 12. The
            // longest that passes this test has 65531 bytes, padded to 65532; one byte more needs
            // 65536, which HintLength cannot hold.
            uint8_t* bytes = padded <= UINT16_MAX ? m_Builder.PlaceBytes(padded) : nullptr;
            if (!bytes) {
                kt::core::CLog::Instance().Print("quest", kt::core::LogError,
                                                 "quest.xml: object \"%s\": a hint of %zu bytes does not fit its "
                                                 "record; the object is left out",
                                                 id, hint.size());
                m_Builder.Rewind(mark);
                return false;
            }
            // Copies the text alone. The padding after it has to be zero already, since the check
            // refuses a hint whose last byte is not.
            std::memcpy(bytes, hint.data(), hint.size());
            // The padded length, zeros included, because readers add it to the end of the header
            // to find the payload.
            header->HintLength = static_cast<uint16_t>(padded);
        }
        // Header and hint go out together, as HintLength is known only once the hint has its
        // place.
        m_Builder.Flush();

        switch (kind) {
        case ObjectKindGroup: {
            // A group's byte size is counted from its payload, not from the object header.
            // NextObjectRecord and the check both measure it from there.
            const uint64_t start = m_Builder.GetTotal();
            m_Builder.Place<SQuestGroupPayload>();
            auto group = m_Builder.Flush<SQuestGroupPayload>();
            int32_t count = 0;
            // Groups nest by recursion, and all the children of a nested group are written before
            // its next sibling.
            for (const auto& child : element.GetChildren())
                count += WriteObject(*child) ? 1 : 0;
            group->ChildCount = count;
            group->ByteSize = static_cast<int32_t>(m_Builder.GetTotal() - start);
            break;
        }
        case ObjectKindArea: {
            auto* placed = m_Builder.Place<SQuestAreaPayload>();
            placed->Offset = ReadPoint(element, kKey_offset);
            placed->Size = ReadPoint(element, kKey_size);
            placed->Angle = element.GetFloat(kKey_angle);
            auto area = m_Builder.Flush<SQuestAreaPayload>();
            // Only "point" children are points: anything else would make the list
            // longer than its count.
            int32_t count = 0;
            for (const auto& child : element.GetChildren()) {
                if (!CQuestXml::IsNamed(*child, "point"))
                    continue;
                // An area can have more points than the builder takes between two flushes, so the
                // points placed so far are flushed when the next would not fit. The area handle is
                // still used after these flushes.
                if (!m_Builder.HasRoom(sizeof(SQuestPoint)))
                    m_Builder.Flush();
                *m_Builder.Place<SQuestPoint>() = ReadPoint(*child, kKey_offset);
                ++count;
            }
            m_Builder.Flush();
            // The area payload stores no byte size. Readers find the next object from PointCount
            // alone, so it must equal the number of points written.
            area->PointCount = count;
            break;
        }
        case ObjectKindImage: {
            auto* image = m_Builder.Place<SQuestImagePayload>();
            MakeNameField(image->ImageId, CQuestXml::Text(element, kKey_image_id), true, "quest.xml: image_id");
            CDumpBuilder::ReadColorAttribute(element, image->Color, kKey_color);
            image->Offset = ReadPoint(element, kKey_offset);
            image->Size = ReadPoint(element, kKey_size);
            image->Angle = element.GetFloat(kKey_angle);
            image->FlipH = element.GetBool(kKey_flip_h);
            image->FlipV = element.GetBool(kKey_flip_v);
            m_Builder.Flush();
            break;
        }
        case ObjectKindClip: {
            auto* clip = m_Builder.Place<SQuestClipPayload>();
            MakeNameField(clip->ClipId, CQuestXml::Text(element, kKey_clip_id), true, "quest.xml: clip_id");
            CDumpBuilder::ReadColorAttribute(element, clip->Color, kKey_color);
            clip->UseAlpha = element.GetBool(kKey_use_alpha);
            clip->Offset = ReadPoint(element, kKey_offset);
            clip->Size = ReadPoint(element, kKey_size);
            clip->Angle = element.GetFloat(kKey_angle);
            // Starts at 1 so that a clip for which Read stores nothing plays. Only bit 0 is kept:
            // flags of 2 give a clip that does not play.
            int flags = 1;
            element.Read(kKey_animation_flags, flags);
            clip->Playing = flags & 1;
            clip->FlipH = element.GetBool(kKey_flip_h);
            clip->FlipV = element.GetBool(kKey_flip_v);
            m_Builder.Flush();
            break;
        }
        case ObjectKindVideo: {
            auto* video = m_Builder.Place<SQuestVideoPayload>();
            MakeNameField(video->VideoId, CQuestXml::Text(element, kKey_video_id), true, "quest.xml: video_id");
            // The one name written here without its cached hash.
            MakeNameField(video->AlphaVideoId, CQuestXml::Text(element, kKey_alpha_video_id), false,
                          "quest.xml: alpha_video_id");
            CDumpBuilder::ReadColorAttribute(element, video->Color, kKey_color);
            video->Offset = ReadPoint(element, kKey_offset);
            video->Size = ReadPoint(element, kKey_size);
            // Bit 0 is PlayOnActivate and bit 1 is Loop: 2 loops without starting on activation, 3
            // does both. Unlike a clip, a video is given no starting value of 1 here.
            const int flags = element.GetInt(kKey_animation_flags);
            video->PlayOnActivate = flags & 1;
            video->Loop = (flags >> 1) & 1;
            video->Angle = element.GetFloat(kKey_angle);
            video->FlipH = element.GetBool(kKey_flip_h);
            video->FlipV = element.GetBool(kKey_flip_v);
            m_Builder.Flush();
            break;
        }
        default:
            break; // no payload
        }
        return true;
    }

    CQuestXml m_Xml;
    CDumpBuilder m_Builder;
};

} // namespace

// A level given twice is written twice without complaint; FindRepeatedLevel looks for that in the
// finished image.
std::vector<uint8_t> BuildQuestImage(const CSettingsGroup& document)
{
    return CQuestImageWriter(document).Build();
}

} // namespace qe
