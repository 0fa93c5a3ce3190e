#pragma once

namespace kt::graphics {

class CVideo;

// A player for the file: Theora when the name contains ".ogv" anywhere, WebM otherwise,
// opened at once. A failed open is shown in a message box and clears the flag; the
// unopened player is still returned, and the caller deletes it either way.
CVideo* CreateOpaqueVideo(const char* fileName, bool* ok = nullptr);
// The same for a colour video and its alpha video, chosen by the colour file's name.
CVideo* CreateTranslucentVideo(const char* colourFileName, const char* alphaFileName, bool* ok = nullptr);

} // namespace kt::graphics
