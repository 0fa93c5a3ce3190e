/*
 * Turns XML resource declarations into one contiguous binary dump: header, surface table, group
 * table, image index, image records. ParseXml drives a CBuild through four callbacks, and the kind
 * noted in the stack entry at an element's start decides how its attributes and ends are handled.
 * Surfaces must be complete before the first group or image, since group offsets depend on their
 * number and images refer to them by position. Images are serialised at their end tags and
 * collected by name; Finish then lays out the tables, fills in record offsets and group flags, and
 * hands over the bytes.
 */
#include "core/decl/TextureDumpBuilder.h"

#include "core/decl/BinDumpWriter.h"
#include "core/decl/TextureDumpFormat.h"
#include "core/diag/Log.h"
#include "core/text/Printable.h"
#include "core/text/WholeNumber.h"
#include "core/xml/XmlParser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <strings.h>
#include <unordered_map>

namespace kt::core {
namespace {

const char* const kChannel = "texman";
// 16u << 20 is 16,777,216 bytes. CompleteImage tests the image records against it as they grow and
// Finish tests tables and records together, so the 32-bit offsets written to the dump cannot wrap.
constexpr uint64_t kMaxDumpSize = 16u << 20;

// What one nesting level of the document is.
enum LevelKind : uintptr_t { LevelOther = 0, LevelSurface, LevelGroup, LevelImage, LevelPart };

// Comparing the length first keeps "group" from matching "groups" and keeps memcmp inside the
// piece.
bool NameIs(XmlPiece piece, const char* expected)
{
    return piece.length == std::strlen(expected) && std::memcmp(piece.data, expected, piece.length) == 0;
}

std::string TextOf(XmlPiece piece)
{
    return std::string(piece.data, piece.length);
}

// The limits span the whole range of long; callers narrow the result to the field's type with
// Clamped.
long ParseNumber(XmlPiece piece)
{
    return static_cast<long>(ParseWholeNumber(TextOf(piece), LONG_MIN, LONG_MAX).Value);
}

// Saturates instead of wrapping, so an oversized number ends at the nearest storable value: 40000
// becomes 32767 as int16_t, and -3 becomes 0 as uint8_t.
template <typename T>
T Clamped(long value)
{
    return static_cast<T>(std::clamp<long>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Decimal numbers separated by commas or blanks.
std::vector<long> ParseList(XmlPiece piece)
{
    const std::string text = TextOf(piece);
    std::vector<long> numbers;
    const char* p = text.c_str();
    // Bytes that start no number are stepped over one at a time, so "10, 20;x30" gives 10, 20, 30
    // and "3.5" gives the two numbers 3 and 5.
    while (*p) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) {
            ++p; // a separator, or a byte that is not part of a number
            continue;
        }
        // On overflow strtol returns LONG_MAX or LONG_MIN, so a number that is too large still
        // takes its place in the list.
        numbers.push_back(value);
        p = end;
    }
    return numbers;
}

struct SPart {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t W = 0;
    int16_t H = 0;
};

// The image being declared; it becomes a record at its end tag.
struct SImage {
    std::string Name;
    std::string Path;
    // Index into m_Surfaces as sorted, or -1 when no declared surface has this path.
    int Surface = -1;
    int32_t AnimationType = TexAnimNone;
    // Byte offset, from the start of the dump, of the innermost group open at the image's start; 0
    // for none.
    uint32_t GroupOffset = 0;
    int Columns = 0;
    int Rows = 0;
    std::vector<long> FrameMap;
    std::vector<long> Delays;
    std::vector<SPart> Parts;
    SPart PendingPart;
    // Set when the first surplus part is dropped, so the error is logged once per image.
    bool PartsCut = false;
    // Stack level of the image's own element; ElementEnd completes the image when that level
    // closes.
    int Depth = 0;
};

// Holds the state of one document; nothing is reset, so another document needs a new object.
// Offsets are handed out during parsing, before any byte is written, so the layout produced by
// Finish has to agree with GroupsOffset and with the SurfaceOffset computed in CompleteImage.
class CBuild {
public:
    explicit CBuild(const SurfaceInfoReader& reader) : m_Reader(reader) {}

    void ElementStart(XmlStackEntry* stack, int depth);
    void Attribute(XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value);
    void StartTagEnd(XmlStackEntry* stack, int depth);
    void ElementEnd(XmlStackEntry* stack, int depth);
    bool Finish(std::vector<uint8_t>& dump);

private:
    // Group records follow the surfaces, so the first group or image closes the list.
    void CloseSurfaces();
    void SurfaceAttribute(XmlPiece name, XmlPiece value);
    void GroupAttribute(XmlPiece name, XmlPiece value);
    void ImageAttribute(XmlPiece name, XmlPiece value);
    void CompleteImage();
    bool ReadSurfaceFromFile(STexSurfaceRecord& surface);
    void MakeFrames(const SImage& image, const STexSurfaceRecord& surface, bool withParts, STexImageRecord& head,
                    std::vector<STexRect>& rects);
    // Meaningful once the surface list is closed: one more surface would move the group table and
    // break the group offsets already handed out.
    uint32_t GroupsOffset() const
    {
        return uint32_t(sizeof(STexDumpHeader) + m_Surfaces.size() * sizeof(STexSurfaceRecord));
    }

    // Held by reference, so the reader must outlive this object; it may be an empty function,
    // which is tested before calls.
    const SurfaceInfoReader& m_Reader;
    std::vector<STexSurfaceRecord> m_Surfaces;
    // Maps a path to its index in m_Surfaces. Sorting moves the records, so CloseSurfaces rebuilds
    // it.
    std::unordered_map<std::string, int> m_SurfaceByPath;
    bool m_SurfacesClosed = false;
    STexSurfaceRecord m_PendingSurface{};
    bool m_PendingSurfaceNamed = false;
    std::vector<STexGroupRecord> m_Groups;
    std::vector<uint32_t> m_GroupStack; // offsets of the open groups
    bool m_InImage = false;
    SImage m_Image;
    std::map<std::string, std::vector<uint8_t>> m_Records; // byte order of the names
    // Sum of the records in m_Records plus one index entry for each; the surface and group tables
    // are added in Finish.
    uint64_t m_RecordBytes = 0;
    // Stays set once the limit is passed, even if a later image of the same name has a smaller
    // record.
    bool m_TooLarge = false;
};

void CBuild::CloseSurfaces()
{
    if (m_SurfacesClosed)
        return;
    m_SurfacesClosed = true;
    // Sorting has to come before the map is filled, because images store the positions found
    // there. Where two records share a path, emplace keeps the first position.
    SortByName(m_Surfaces, [](const STexSurfaceRecord& s) -> const CNameString120& { return s.Path; });
    m_SurfaceByPath.clear();
    for (size_t i = 0; i < m_Surfaces.size(); ++i)
        m_SurfaceByPath.emplace(m_Surfaces[i].Path.GetText(), int(i));
}

void CBuild::ElementStart(XmlStackEntry* stack, int depth)
{
    XmlStackEntry& entry = stack[depth];
    // Set before any early return below, so the attributes and end of an ignored element fall
    // through without effect.
    entry.user[0] = LevelOther;
    if (NameIs(entry.name, "surface")) {
        // A surface counts only at level 2, directly inside a surfaces element at level 1;
        // elsewhere the tag is ignored without a message.
        if (depth != 2 || !NameIs(stack[1].name, "surfaces"))
            return;
        if (m_SurfacesClosed) {
            CLog::Instance().Print(kChannel, LogError, "surfaces must be declared before the first group");
            return;
        }
        entry.user[0] = LevelSurface;
        m_PendingSurface = STexSurfaceRecord{};
        m_PendingSurface.Format = 1;
        m_PendingSurfaceNamed = false;
    } else if (NameIs(entry.name, "group")) {
        // Fixes the number of surfaces, on which the offset computed below depends.
        CloseSurfaces();
        entry.user[0] = LevelGroup;
        STexGroupRecord group{};
        group.ParentOffset = m_GroupStack.empty() ? 0 : m_GroupStack.back();
        MakeDumpName("", group.Name);
        // Taken before the record is appended, so m_Groups.size() is the new group's own index:
        // with two groups present, the third gets the start of the group table plus two record
        // sizes. Groups and images opened inside it read this offset from the top of the stack.
        m_GroupStack.push_back(GroupsOffset() + uint32_t(m_Groups.size() * sizeof(STexGroupRecord)));
        m_Groups.push_back(group);
    } else if (NameIs(entry.name, "image")) {
        CloseSurfaces();
        // An image inside an image stays LevelOther, so neither its parts nor its end tag touch
        // the outer image.
        if (m_InImage)
            return;
        entry.user[0] = LevelImage;
        m_InImage = true;
        m_Image = SImage{};
        m_Image.Depth = depth;
        m_Image.GroupOffset = m_GroupStack.empty() ? 0 : m_GroupStack.back();
    } else if (NameIs(entry.name, "part")) {
        // Parts count only as direct children of an accepted image. Their values gather in
        // PendingPart until StartTagEnd appends it.
        if (depth > 0 && stack[depth - 1].user[0] == LevelImage) {
            entry.user[0] = LevelPart;
            m_Image.PendingPart = SPart{};
        }
    }
}

void CBuild::Attribute(XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value)
{
    switch (stack[depth].user[0]) {
    case LevelSurface:
        SurfaceAttribute(name, value);
        break;
    case LevelGroup:
        GroupAttribute(name, value);
        break;
    case LevelImage:
        ImageAttribute(name, value);
        break;
    case LevelPart: {
        SPart& part = m_Image.PendingPart;
        const int16_t number = Clamped<int16_t>(ParseNumber(value));
        if (NameIs(name, "rect_x"))
            part.X = number;
        else if (NameIs(name, "rect_y"))
            part.Y = number;
        else if (NameIs(name, "rect_w"))
            part.W = number;
        else if (NameIs(name, "rect_h"))
            part.H = number;
        break;
    }
    default:
        break;
    }
}

void CBuild::SurfaceAttribute(XmlPiece name, XmlPiece value)
{
    STexSurfaceRecord& surface = m_PendingSurface;
    if (NameIs(name, "path")) {
        const std::string path = TextOf(value);
        m_PendingSurfaceNamed = MakeDumpName(path, surface.Path);
        if (!m_PendingSurfaceNamed)
            CLog::Instance().Print(kChannel, LogError, "surface path too long: \"%s\"", path.c_str());
        surface.Format = 1;
        SSurfaceInfo info;
        // The format stays 1 unless the path contains ".pvr" and the reader succeeds. m_Reader is
        // tested first because calling an empty std::function throws.
        if (m_PendingSurfaceNamed && path.find(".pvr") != std::string::npos && m_Reader &&
            m_Reader(path.c_str(), info))
            surface.Format = Clamped<uint16_t>(info.Format);
    } else if (NameIs(name, "width")) {
        surface.Width = Clamped<int16_t>(ParseNumber(value));
    } else if (NameIs(name, "height")) {
        surface.Height = Clamped<int16_t>(ParseNumber(value));
    }
}

void CBuild::GroupAttribute(XmlPiece name, XmlPiece value)
{
    // A group's attributes arrive before its children open, so the last record is still the group
    // being read.
    STexGroupRecord& group = m_Groups.back();
    if (NameIs(name, "id")) {
        if (!MakeDumpName(TextOf(value), group.Name))
            CLog::Instance().Print(kChannel, LogWarning, "group id too long: \"%s\"", TextOf(value).c_str());
    } else if (NameIs(name, "flags")) {
        group.Flags = TextOf(value).find("load_on_demand") != std::string::npos ? TexGroupLoadOnDemand : 0;
    }
}

void CBuild::ImageAttribute(XmlPiece name, XmlPiece value)
{
    SImage& image = m_Image;
    if (NameIs(name, "id")) {
        image.Name = TextOf(value);
    } else if (NameIs(name, "path")) {
        image.Path = TextOf(value);
        // ElementStart closed the surface list before this image began, so the positions are
        // final. The path must match exactly; CompleteImage deals with a miss.
        const auto found = m_SurfaceByPath.find(image.Path);
        image.Surface = found == m_SurfaceByPath.end() ? -1 : found->second;
    } else if (NameIs(name, "cols")) {
        // Both counts stop at 255, so columns times rows fits an int and the casts to uint8_t in
        // CompleteImage lose nothing.
        image.Columns = Clamped<uint8_t>(ParseNumber(value));
    } else if (NameIs(name, "rows")) {
        image.Rows = Clamped<uint8_t>(ParseNumber(value));
    } else if (NameIs(name, "anim_type")) {
        // The position in this table plus one is the stored type, so "pingpong" gives 3; the order
        // must keep matching the TexAnim constants. Unknown text leaves TexAnimNone, which
        // MakeFrames treats as a single frame.
        static const char* const types[] = {"once", "loop", "pingpong", "backward loop", "backward pingpong"};
        const std::string text = TextOf(value);
        image.AnimationType = TexAnimNone;
        for (int i = 0; i < 5; ++i) {
            if (strcasecmp(text.c_str(), types[i]) == 0)
                image.AnimationType = i + 1;
        }
    } else if (NameIs(name, "frame_map")) {
        image.FrameMap = ParseList(value);
    } else if (NameIs(name, "frame_delay")) {
        image.Delays = ParseList(value);
    }
}

void CBuild::StartTagEnd(XmlStackEntry* stack, int depth)
{
    const uintptr_t kind = stack[depth].user[0];
    if (kind == LevelSurface) {
        // The attributes are complete at this point, so the pending record can be judged and
        // stored without waiting for the end tag.
        if (m_PendingSurfaceNamed)
            m_Surfaces.push_back(m_PendingSurface);
        else
            CLog::Instance().Print(kChannel, LogError, "surface without a usable path left out");
    } else if (kind == LevelPart) {
        if (m_Image.Parts.size() < size_t(kTexMaxParts)) {
            m_Image.Parts.push_back(m_Image.PendingPart);
        } else if (!m_Image.PartsCut) {
            m_Image.PartsCut = true;
            CLog::Instance().Print(kChannel, LogError, "image \"%s\": more than %d parts, the rest left out",
                                   m_Image.Name.c_str(), kTexMaxParts);
        }
    }
}

void CBuild::ElementEnd(XmlStackEntry* stack, int depth)
{
    const XmlStackEntry& entry = stack[depth];
    if (NameIs(entry.name, "surfaces") && !m_SurfacesClosed) {
        // Sorted now; later surfaces elements still append (and sort again).
        CloseSurfaces();
        m_SurfacesClosed = false;
    }
    if (entry.user[0] == LevelGroup && !m_GroupStack.empty()) {
        // Siblings that follow see the enclosing group as their parent again.
        m_GroupStack.pop_back();
    } else if (entry.user[0] == LevelImage && m_InImage && depth == m_Image.Depth) {
        m_InImage = false;
        CompleteImage();
    }
}

// Replaces the declared size and format with those from the file. When the read fails, whatever
// info holds is stored all the same, which is zero for size and format if there is no reader; the
// caller carries on with those values.
bool CBuild::ReadSurfaceFromFile(STexSurfaceRecord& surface)
{
    SSurfaceInfo info;
    const char* path = surface.Path.GetText();
    const bool read = m_Reader && m_Reader(path, info);
    if (!read)
        CLog::Instance().Print(kChannel, LogError, "Cannot load surface dimensions: \"%s\"%s%s",
                               PrintableText(path, 256).c_str(), info.Problem.empty() ? "" : ": ",
                               PrintableText(info.Problem, 512).c_str());
    surface.Width = Clamped<int16_t>(info.Width);
    surface.Height = Clamped<int16_t>(info.Height);
    surface.Format = Clamped<uint16_t>(info.Format);
    surface.Flags = std::strstr(path, "!nearest") ? TexSurfaceNearest : 0;
    return read;
}

// The order in which the frames 0 to frames - 1 are shown, for an animation type.
std::vector<long> DefaultOrder(int32_t type, int frames)
{
    std::vector<long> order;
    const bool backward = type == TexAnimBackwardLoop || type == TexAnimBackwardPingPong;
    // Two frames or fewer leave no inner frames to walk back over, so they take the plain branch.
    const bool pingPong = (type == TexAnimPingPong || type == TexAnimBackwardPingPong) && frames > 2;
    if (!pingPong) {
        for (int i = 0; i < frames; ++i)
            order.push_back(type == TexAnimBackwardLoop ? frames - 1 - i : i);
        return order;
    }
    for (int i = 0; i < frames; ++i)
        order.push_back(backward ? frames - 1 - i : i);
    // The way back leaves out both end frames, which would otherwise show twice in a row when the
    // order repeats. Four frames give 0 1 2 3 2 1, or 3 2 1 0 1 2 backward.
    for (int i = frames - 2; i >= 1; --i)
        order.push_back(backward ? frames - 1 - i : i);
    return order;
}

// Fills the delays and frame order in head and, without parts, appends the rectangles. With parts
// the caller has already filled rects, and the grid merely tells how many frames get a delay.
// Either way rects ends with at least one entry, which CheckImageRecord demands.
void CBuild::MakeFrames(const SImage& image, const STexSurfaceRecord& surface, bool withParts, STexImageRecord& head,
                        std::vector<STexRect>& rects)
{
    const char* name = image.Name.c_str();
    const int cells = image.Columns * image.Rows;
    // Past this test there are at least two cells, so neither columns nor rows is zero and the
    // divisions below are defined.
    if (cells <= 1 || image.AnimationType == TexAnimNone) {
        if (!withParts)
            rects.push_back({0.0f, 0.0f, 1.0f, 1.0f});
        head.Delays[0] = 0;
        head.DelayCount = 1;
        head.Order[0] = 0;
        head.OrderCount = 1;
        return;
    }
    // Delays and frame order have 32 places: frames past them could never be shown.
    int frames = cells;
    if (frames > kTexMaxFrameEntries) {
        CLog::Instance().Print(kChannel, LogWarning, "image \"%s\": %d frames, only the first %d kept", name, frames,
                               kTexMaxFrameEntries);
        frames = kTexMaxFrameEntries;
    }
    if (!withParts) {
        // Cells are whole pixels, so a width of 100 in 3 columns gives 33 each and leaves one
        // pixel over. On a 256 by 128 surface with 4 columns and 2 rows, frame 5 starts at pixel
        // 64, 64 and becomes the rectangle 0.25, 0.5, 0.5, 1.
        const int cellW = surface.Width / image.Columns;
        const int cellH = surface.Height / image.Rows;
        const float w = float(std::max<int>(surface.Width, 1));
        const float h = float(std::max<int>(surface.Height, 1));
        for (int i = 0; i < frames; ++i) {
            const int x = (i % image.Columns) * cellW;
            const int y = (i / image.Columns) * cellH;
            rects.push_back({x / w, y / h, (x + cellW) / w, (y + cellH) / h});
        }
    }
    // Listed delays end at the first -1; later frames repeat the last one listed.
    std::vector<int16_t> listed;
    for (long delay : image.Delays) {
        if (delay == kTexDelayEnd || listed.size() == size_t(kTexMaxFrameEntries))
            break;
        listed.push_back(Clamped<int16_t>(delay));
    }
    // Delays "100,50" for four frames become 100, 50, 50, 50; with none listed, each frame gets 0.
    for (int i = 0; i < frames; ++i)
        head.Delays[i] = i < int(listed.size()) ? listed[i] : (listed.empty() ? 0 : listed.back());
    head.DelayCount = uint8_t(frames);

    std::vector<long> order;
    for (long entry : image.FrameMap) {
        if (entry == kTexOrderEnd)
            break;
        order.push_back(entry);
    }
    // A missing frame map, or one that begins with the end marker, falls back to the order of the
    // animation type. Ping-pong orders can outgrow the table: 20 frames give 38 entries, which the
    // loop below cuts.
    if (order.empty())
        order = DefaultOrder(image.AnimationType, frames);
    // Entries are stored as written, as bytes; one naming a frame that does not exist
    // is kept (the image shows its first frame there).
    int count = 0;
    for (long entry : order) {
        // The cast keeps the low eight bits, which can turn a listed value into the end marker;
        // hence the second test on the stored byte.
        const uint8_t stored = uint8_t(entry);
        if (stored == kTexOrderEnd)
            break;
        if (count == kTexMaxFrameEntries) {
            CLog::Instance().Print(kChannel, LogWarning, "image \"%s\": frame order cut to %d entries", name, count);
            break;
        }
        if (entry < 0 || size_t(entry) >= rects.size())
            CLog::Instance().Print(kChannel, LogWarning, "image \"%s\": frame %ld does not exist; frame 0 shows instead",
                                   name, entry);
        head.Order[count++] = stored;
    }
    // The checker rejects an image with an empty order, so one entry for frame 0 stands in.
    if (count == 0)
        head.Order[count++] = 0;
    head.OrderCount = uint8_t(count);
}

// Turns m_Image into a finished record: head first, rectangles directly behind it. An early return
// leaves the image out, and a record stored earlier under the same name then stays in place.
void CBuild::CompleteImage()
{
    const SImage& image = m_Image;
    STexImageRecord head{};
    if (image.Name.empty() || !MakeDumpName(image.Name, head.Name)) {
        CLog::Instance().Print(kChannel, LogError, "image without a usable id left out: \"%s\"", image.Name.c_str());
        return;
    }
    // An image whose path names no declared surface is kept with no surface; it draws
    // nothing.
    STexSurfaceRecord noSurface{};
    if (image.Surface < 0)
        CLog::Instance().Print(kChannel, LogWarning, "image \"%s\" names no declared surface: \"%s\"",
                               image.Name.c_str(), image.Path.c_str());
    // Refers to the element of m_Surfaces itself, so what ReadSurfaceFromFile changes below ends
    // up in the surface table of the dump.
    STexSurfaceRecord& surface = image.Surface < 0 ? noSurface : m_Surfaces[size_t(image.Surface)];
    head.AnimationType = image.AnimationType;
    head.GroupOffset = image.GroupOffset;
    head.SurfaceOffset =
        image.Surface < 0 ? 0 : uint32_t(sizeof(STexDumpHeader) + size_t(image.Surface) * sizeof(STexSurfaceRecord));
    head.Columns = uint8_t(image.Columns);
    head.Rows = uint8_t(image.Rows);

    std::vector<STexRect> rects;
    // The first part decides: if it has no width or no height, the whole part list is ignored and
    // the grid is used.
    const bool withParts =
        image.Surface >= 0 && !image.Parts.empty() && image.Parts[0].W != 0 && image.Parts[0].H != 0;
    if (image.Surface < 0) {
        // Nothing to read a size from.
    } else if (withParts) {
        // Parts are scaled by the surface's recorded size without opening the file here, and a
        // zero size would mean dividing by zero. On a 128 by 64 surface, a part at 32, 0 of 32 by
        // 64 becomes 0.25, 0, 0.5, 1.
        if (surface.Width <= 0 || surface.Height <= 0) {
            CLog::Instance().Print(kChannel, LogError, "image \"%s\": surface \"%s\" has no size", image.Name.c_str(),
                                   surface.Path.GetText());
            return;
        }
        const float w = surface.Width;
        const float h = surface.Height;
        for (const SPart& part : image.Parts)
            rects.push_back({part.X / w, part.Y / h, (part.X + part.W) / w, (part.Y + part.H) / h});
        head.FrameWidth = uint16_t(image.Parts[0].W);
        head.FrameHeight = uint16_t(image.Parts[0].H);
    } else {
        ReadSurfaceFromFile(surface);
        // A grid without columns or rows is one cell.
        head.FrameWidth = uint16_t(surface.Width / std::max(image.Columns, 1));
        head.FrameHeight = uint16_t(surface.Height / std::max(image.Rows, 1));
    }
    MakeFrames(image, surface, withParts, head, rects);
    // The end markers go in only where room is left; a full table is bounded by its count alone.
    if (head.DelayCount < kTexMaxFrameEntries)
        head.Delays[head.DelayCount] = kTexDelayEnd;
    if (head.OrderCount < kTexMaxFrameEntries)
        std::fill(head.Order + head.OrderCount, std::end(head.Order), kTexOrderEnd);
    // Sums delays along the shown order, so a repeated frame counts again: delays 100, 50 with
    // order 0, 1, 0 total 250. Entries without a delay add nothing, and the sum stops at 32767.
    long total = 0;
    for (int i = 0; i < head.OrderCount; ++i)
        total += head.Order[i] < head.DelayCount ? head.Delays[head.Order[i]] : 0;
    head.TotalDuration = int16_t(std::clamp<long>(total, 0, INT16_MAX));
    head.RectCount = uint16_t(rects.size());

    std::vector<uint8_t> record(sizeof(head) + rects.size() * sizeof(STexRect));
    std::memcpy(record.data(), &head, sizeof(head));
    std::memcpy(record.data() + sizeof(head), rects.data(), rects.size() * sizeof(STexRect));
    // A repeated image name replaces the earlier record, so the last stored declaration wins.
    auto& slot = m_Records[image.Name];
    // The replaced record's bytes come off first, and an index entry is added only for a new name:
    // replacing 500 bytes with 300 lowers the total by 200. This must run before the move below,
    // while slot still has its old size.
    m_RecordBytes = m_RecordBytes - slot.size() + sizeof(STexImageIndexEntry) * (slot.empty() ? 1 : 0) + record.size();
    slot = std::move(record);
    if (m_RecordBytes > kMaxDumpSize && !m_TooLarge) {
        m_TooLarge = true;
        CLog::Instance().Print(kChannel, LogError, "texture declarations exceed %llu bytes",
                               static_cast<unsigned long long>(kMaxDumpSize));
    }
}

// Writes the tables in the order the stored offsets assume. dump is assigned only on success, so a
// refused build leaves the caller's vector as it was.
bool CBuild::Finish(std::vector<uint8_t>& dump)
{
    CloseSurfaces();
    const uint64_t tables = sizeof(STexDumpHeader) + m_Surfaces.size() * sizeof(STexSurfaceRecord) +
                            m_Groups.size() * sizeof(STexGroupRecord);
    if (m_TooLarge || tables + m_RecordBytes > kMaxDumpSize) {
        if (!m_TooLarge)
            CLog::Instance().Print(kChannel, LogError, "texture declarations exceed %llu bytes",
                                   static_cast<unsigned long long>(kMaxDumpSize));
        return false;
    }
    CBinDumpWriter writer("TEX", 1);
    const uint32_t counts[3] = {uint32_t(m_Surfaces.size()), uint32_t(m_Groups.size()), uint32_t(m_Records.size())};
    writer.Append(counts, sizeof(counts));
    for (const STexSurfaceRecord& surface : m_Surfaces)
        writer.AppendRecord(surface);
    // Has to equal GroupsOffset(), since the group offsets kept in the records are turned back
    // into indexes with it below.
    const uint32_t groupsOffset = writer.GetSize();
    for (const STexGroupRecord& group : m_Groups)
        writer.AppendRecord(group);
    // Records start right after the index. Both loops walk the same map, so the offsets added up
    // here match the positions at which the second loop writes.
    uint32_t recordOffset = uint32_t(writer.GetSize() + m_Records.size() * sizeof(STexImageIndexEntry));
    for (const auto& [name, record] : m_Records) {
        STexImageIndexEntry entry{};
        // Relies on the name being the first field of the image record.
        std::memcpy(&entry.Name, record.data(), sizeof(entry.Name));
        entry.RecordOffset = recordOffset;
        std::memcpy(&entry.GroupOffset, record.data() + offsetof(STexImageRecord, GroupOffset), sizeof(uint32_t));
        writer.AppendRecord(entry);
        recordOffset += uint32_t(record.size());
    }
    for (auto& [name, record] : m_Records) {
        // The record takes its group's flags as they stand at the end.
        uint32_t group = 0;
        std::memcpy(&group, record.data() + offsetof(STexImageRecord, GroupOffset), sizeof(group));
        // Group offsets become indexes again: the table's start plus two record sizes gives
        // m_Groups[2]. Offset 0 means no group and takes no flags.
        const int32_t flags = group ? m_Groups[(group - groupsOffset) / sizeof(STexGroupRecord)].Flags : 0;
        std::memcpy(record.data() + offsetof(STexImageRecord, Flags), &flags, sizeof(flags));
        writer.Append(record.data(), record.size());
    }
    dump = writer.Take();
    return true;
}

// This and the three functions below are the plain callbacks ParseXml takes; context is the CBuild
// that BuildTextureDump passes in.
void OnElementStart(void* context, XmlStackEntry* stack, int depth)
{
    static_cast<CBuild*>(context)->ElementStart(stack, depth);
}

void OnAttribute(void* context, XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value, bool)
{
    static_cast<CBuild*>(context)->Attribute(stack, depth, name, value);
}

void OnStartTagEnd(void* context, XmlStackEntry* stack, int depth)
{
    static_cast<CBuild*>(context)->StartTagEnd(stack, depth);
}

void OnElementEnd(void* context, XmlStackEntry* stack, int depth)
{
    static_cast<CBuild*>(context)->ElementEnd(stack, depth);
}

} // namespace

bool BuildTextureDump(const char* xml, uint32_t length, const SurfaceInfoReader& reader, std::vector<uint8_t>& dump,
                      int* openAtEnd)
{
    // Lives just for this call, so holding reader by reference is enough. If parsing fails, dump
    // is not touched.
    CBuild build(reader);
    // The caller names the file.
    if (!ParseXml(xml, length, &build, OnElementStart, OnAttribute, OnStartTagEnd, OnElementEnd, nullptr, openAtEnd))
        return false;
    return build.Finish(dump);
}

} // namespace kt::core
