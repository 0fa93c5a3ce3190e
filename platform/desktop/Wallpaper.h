#pragma once
#include <string>

namespace kt::platform {

// Sets the desktop's background picture through GNOME's settings tool (gsettings), run
// without a shell: the picture for the light and the dark style, and how it is laid
// out ("stretched", "centered", "wallpaper" for tiles...). False, with the reason in
// error, when the tool is missing or refuses; desktops that do not read GNOME's
// settings keep their picture.
bool SetDesktopPicture(const std::string& path, const std::string& layout, std::string& error);

// The file's address as a "file://" URI, each byte outside the unreserved set and "/"
// written as %XX.
std::string FileUri(const std::string& absolutePath);

} // namespace kt::platform
