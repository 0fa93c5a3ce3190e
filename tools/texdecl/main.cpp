// kttexdecl: the texture declarations of a game folder, for content authors.
//   kttexdecl build <folder>   properties/resources.xml -> properties/resources.bindump;
//                              a declared picture that cannot be read is named with its
//                              line and nothing is written
//   kttexdecl alpha <folder>   properties/texturesalpha.bindump from the declared images'
//                              alpha channels (first frame; PVR surfaces are skipped)
//   kttexdecl list <folder>    the declared images, as the game loads them
// Files are read through the game's file system from the folder (packs included); the
// log lines of the build go to standard error.
#include "core/decl/BinDump.h"
#include "core/decl/TextureAlphaDeclarations.h"
#include "core/decl/TextureAlphaDumpWriter.h"
#include "core/decl/TextureDeclarations.h"
#include "core/diag/Log.h"
#include "core/settings/SettingsGroup.h"
#include "graphics/image/ImageLib.h"
#include "graphics/image/SurfaceInfo.h"
#include "tools/common/FolderCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <strings.h>

namespace {

using namespace kt;

constexpr const char* kResourcesXml = "properties/resources.xml";

bool LoadDeclarations()
{
    core::CTextureDeclarations& declarations = core::CTextureDeclarations::Instance();
    declarations.SetSurfaceInfoReader(graphics::ReadSurfaceInfo);
    if (!declarations.Load()) {
        const std::string problem = declarations.GetProblem();
        std::fprintf(stderr, "kttexdecl: %s\n", problem.empty() ? "no usable texture declarations" : problem.c_str());
        return false;
    }
    return true;
}

// The line of resources.xml that declares the surface, "properties/resources.xml"
// alone when no surface element names it.
const core::CSettingsGroup* FindSurface(const core::CSettingsGroup& group, const std::string& path)
{
    for (const core::CSettingsGroupPtr& child : group.GetChildren()) {
        if (std::strcmp(child->GetName().GetText(), "surface") == 0 &&
            strcasecmp(child->GetValue("path").GetText(), path.c_str()) == 0)
            return child.get();
        if (const core::CSettingsGroup* found = FindSurface(*child, path))
            return found;
    }
    return nullptr;
}

std::string DescribeSurfacePlace(const core::CSettingsGroup& document, const std::string& path)
{
    const core::CSettingsGroup* found = FindSurface(document, path);
    const std::string source = found ? found->DescribeSource() : std::string();
    return source.empty() ? std::string(kResourcesXml) : source;
}

int Build()
{
    core::CTextureDeclarations& declarations = core::CTextureDeclarations::Instance();
    // A picture that cannot be read leaves its images without a size: nothing drawn.
    std::map<std::string, std::string> unread; // path -> what is wrong
    declarations.SetSurfaceInfoReader([&unread](const char* path, core::SSurfaceInfo& info) {
        if (graphics::ReadSurfaceInfo(path, info))
            return true;
        unread.emplace(path, info.Problem);
        return false;
    });
    // A dump of what came before damage would lose the rest without a word.
    if (!declarations.LoadFromXml()) {
        const std::string problem = declarations.GetProblem();
        std::fprintf(stderr, "kttexdecl: %s\n", problem.empty() ? "no usable texture declarations" : problem.c_str());
        return 1;
    }
    if (!unread.empty()) {
        core::CSettingsGroup document;
        document.LoadXml(kResourcesXml);
        for (const auto& [path, problem] : unread)
            std::fprintf(stderr, "kttexdecl: %s: the picture \"%s\" of this surface cannot be read (%s), so its "
                                 "images would show nothing\n",
                         DescribeSurfacePlace(document, path).c_str(), path.c_str(),
                         problem.empty() ? "no picture" : problem.c_str());
        std::fprintf(stderr, "kttexdecl: %zu pictures missing; nothing written\n", unread.size());
        return 1;
    }
    if (!declarations.SaveDump())
        return 1;
    std::printf("properties/resources.bindump: %u bytes\n", declarations.GetDump().GetSize());
    return 0;
}

// The first frame of every image whose surface decodes: opaque where alpha is not 0.
int Alpha()
{
    if (!LoadDeclarations())
        return 1;
    const core::CTextureDeclarations& declarations = core::CTextureDeclarations::Instance();
    std::map<std::string, std::unique_ptr<misc::imagelib::CImageBuffer>> surfaces;
    std::vector<core::SAlphaMask> masks;
    for (uint32_t i = 0; i < declarations.GetImageCount(); ++i) {
        const core::STexImageIndexEntry& entry = declarations.GetImageTable()[i];
        const core::STexImageRecord* record = declarations.GetImageRecord(entry);
        if (record->SurfaceOffset == 0)
            continue; // no surface, nothing to mask
        const char* path = declarations.GetSurfaceAt(record->SurfaceOffset)->Path.GetText();
        auto& picture = surfaces[path];
        if (!picture) {
            picture = std::make_unique<misc::imagelib::CImageBuffer>();
            if (!misc::imagelib::LoadImageFile(path, *picture))
                std::fprintf(stderr, "kttexdecl: %s: no alpha from \"%s\"\n", entry.Name.GetText(), path);
        }
        if (!picture->GetPixels())
            continue;
        const int width = picture->GetWidth();
        const int height = picture->GetHeight();
        const core::STexRect& frame = record->GetRects()[record->Order[0] < record->RectCount ? record->Order[0] : 0];
        const int left = std::clamp(int(std::lround(frame.Left * width)), 0, width);
        const int top = std::clamp(int(std::lround(frame.Top * height)), 0, height);
        const int right = std::clamp(int(std::lround(frame.Right * width)), left, width);
        const int bottom = std::clamp(int(std::lround(frame.Bottom * height)), top, height);
        core::SAlphaMask mask{entry.Name.GetText(), uint16_t(right - left), uint16_t(bottom - top), {}};
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                mask.Values.push_back((picture->GetPixels()[size_t(y) * width + x] >> 24) != 0);
        }
        masks.push_back(std::move(mask));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    const size_t count = masks.size();
    if (!core::BuildTextureAlphaDump(std::move(masks), bytes, error)) {
        std::fprintf(stderr, "kttexdecl: %s\n", error.c_str());
        return 1;
    }
    core::CBinDump dump;
    dump.Adopt(std::move(bytes));
    if (!dump.WriteToFile("properties/texturesalpha.bindump"))
        return 1;
    std::printf("properties/texturesalpha.bindump: %zu masks, %u bytes\n", count, dump.GetSize());
    return 0;
}

int List()
{
    if (!LoadDeclarations())
        return 1;
    const core::CTextureDeclarations& declarations = core::CTextureDeclarations::Instance();
    const core::CTextureAlphaDeclarations& alpha = core::CTextureAlphaDeclarations::Instance();
    for (uint32_t i = 0; i < declarations.GetImageCount(); ++i) {
        const core::STexImageIndexEntry& entry = declarations.GetImageTable()[i];
        const core::STexImageRecord* record = declarations.GetImageRecord(entry);
        const char* surface =
            record->SurfaceOffset ? declarations.GetSurfaceAt(record->SurfaceOffset)->Path.GetText() : "(no surface)";
        std::string order;
        for (int k = 0; k < record->OrderCount; ++k)
            order += (k ? "," : "") + std::to_string(record->Order[k]);
        std::printf("%s %s %dx%d frames %s duration %d", entry.Name.GetText(), surface,
                    record->FrameWidth, record->FrameHeight, order.c_str(), record->TotalDuration);
        if (alpha.IsLoaded()) {
            int opaque = 0;
            for (int y = 0; y < record->FrameHeight; ++y) {
                for (int x = 0; x < record->FrameWidth; ++x)
                    opaque += alpha.HitTest(entry.Name.GetText(), x, y);
            }
            std::printf(" opaque %d", opaque);
        }
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return kt::tools::RunFolderCommand("kttexdecl", argc, argv,
                                       {{"build", Build}, {"alpha", Alpha}, {"list", List}});
}
