/*
 * Chooses between the Theora and WebM players by file name, opens the chosen one at once and
 * returns it even when the open fails. Both functions take the same path: set the flag, replace
 * null names with empty strings for the messages, open, and on failure show a box unless the file
 * was told already. The flag is cleared on failure whether or not a box appears.
 */
#include "graphics/video/VideoFactory.h"

#include "core/diag/MessageBox.h"
#include "core/diag/UnreadableFiles.h"
#include "graphics/video/TheoraVideo.h"
#include "graphics/video/WebMVideo.h"

#include <cstring>

namespace kt::graphics {
namespace {

// The match is case-sensitive and not tied to the end: "a.ogv.bak" counts as Theora, "A.OGV" as
// WebM, and so does a null name.
bool IsTheora(const char* fileName) { return fileName && std::strstr(fileName, ".ogv") != nullptr; }

// A damaged file was told already, once, with why: the box would only say it again.
bool WasTold(const char* a, const char* b = "") { return core::IsFileTold(a) || core::IsFileTold(b); }

} // namespace

CVideo* CreateOpaqueVideo(const char* fileName, bool* ok)
{
    if (ok)
        *ok = true;
    // Open still gets the caller's pointer, null included; the substitute serves WasTold and the
    // %s of the message.
    const char* name = fileName ? fileName : "";
    if (IsTheora(fileName)) {
        auto* video = new CTheoraOpaqueVideo();
        if (!video->Open(fileName)) {
            if (!WasTold(name))
                core::ShowMessageBoxFormat("Error", "Can't load opaque Theora video: %s", name);
            if (ok)
                *ok = false;
        }
        return video;
    }
    auto* video = new CWebMOpaqueVideo();
    if (!video->Open(fileName)) {
        if (!WasTold(name))
            core::ShowMessageBoxFormat("Error", "Can't load opaque WebM video: %s", name);
        if (ok)
            *ok = false;
    }
    return video;
}

CVideo* CreateTranslucentVideo(const char* colourFileName, const char* alphaFileName, bool* ok)
{
    if (ok)
        *ok = true;
    const char* colour = colourFileName ? colourFileName : "";
    const char* alpha = alphaFileName ? alphaFileName : "";
    // The alpha name has no say here, so both files go to the same kind of player.
    if (IsTheora(colourFileName)) {
        auto* video = new CTheoraTranslucentVideo();
        if (!video->Open(colourFileName, alphaFileName)) {
            if (!WasTold(colour, alpha))
                core::ShowMessageBoxFormat("Error", "Can't load translucent Theora video: '%s' and '%s'", colour, alpha);
            if (ok)
                *ok = false;
        }
        return video;
    }
    auto* video = new CWebMTranslucentVideo();
    if (!video->Open(colourFileName, alphaFileName)) {
        if (!WasTold(colour, alpha))
            core::ShowMessageBoxFormat("Error", "Can't load translucent WebM video: '%s' and '%s'", colour, alpha);
        if (ok)
            *ok = false;
    }
    return video;
}

} // namespace kt::graphics
