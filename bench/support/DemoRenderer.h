#pragma once
// What the drawing benchmarks share: the demo's declared pictures and clips, and a
// 1024 x 768 renderer on the null device (no driver time), with the data folder as the
// current folder.
#include "core/decl/ClipDeclarations.h"
#include "core/decl/TextureDeclarations.h"
#include "graphics/Direct3DDevice.h"
#include "graphics/Renderer.h"
#include "graphics/TextureManager.h"
#include "graphics/image/SurfaceInfo.h"
#include "platform/gpu/Device.h"

#include <filesystem>
#include <memory>

namespace kt::bench {

inline std::unique_ptr<graphics::CRenderer> MakeDemoRenderer(const char* dataFolder)
{
    std::filesystem::current_path(dataFolder);
    core::CTextureDeclarations& textures = core::CTextureDeclarations::Instance();
    // A table built already points into the loaded declarations: loading them again would
    // leave it pointing at freed bytes.
    if (!textures.IsLoaded()) {
        textures.SetSurfaceInfoReader(graphics::ReadSurfaceInfo);
        textures.Load();
    }
    core::CClipDeclarations::Instance().Load();
    graphics::CDirect3DDevice::Instance().SetBackend(platform::gpu::EBackend::Null);
    auto renderer = std::make_unique<graphics::CRenderer>();
    renderer->SetSourceSize(1024, 768);
    renderer->SetMode(false, true, 1024, 768);
    graphics::CTextureManager::Instance().BuildTextureTable(textures);
    return renderer;
}

} // namespace kt::bench
