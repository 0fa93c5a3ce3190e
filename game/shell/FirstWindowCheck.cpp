/*
 * Tells why the game's first window cannot be built or shown, as the end of a sentence for the
 * player; an empty string means no problem was found. One check works on the loaded settings
 * before the window exists, and stops at the first problem, so its later steps can rely on the
 * files having been read. The other looks at the finished window, whose real size and place the
 * written numbers alone do not prove.
 */
#include "game/shell/FirstWindowCheck.h"

#include "core/diag/GivenFromFolder.h"
#include "core/text/Printable.h"
#include "gui/tree/BaseWidget.h"
#include "platform/fs/DiskPath.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace game {

using kt::core::CSettingsGroup;
using kt::core::CSettingsGroupPtr;

namespace {

// Larger than any screen a window is made for, small enough that nothing overflows.
constexpr float kMaxWindowExtent = 16384.0f;

std::string Quoted(const std::string& text)
{
    return "\"" + kt::core::PrintableText(text) + "\"";
}

// What has to read on from the file's name, since the two are joined into one sentence.
std::string Unreadable(const kt::core::SUnreadFile& unread)
{
    return "\"" + DataFilePath(unread.Path.c_str()) + "\" " + unread.What + ".";
}

bool EndsWith(const char* text, const char* end)
{
    const size_t length = std::strlen(text);
    const size_t endLength = std::strlen(end);
    // The length test comes first: with a text shorter than the ending, the pointer would fall
    // before the text's start.
    return length >= endLength && std::strcmp(text + length - endLength, end) == 0;
}

// The first template the element or one of its descendants names ("button_template"
// and kin) that the templates do not hold; empty when every one is there.
std::string FindMissingTemplate(const CSettingsGroup& element, const CSettingsGroup& templates)
{
    for (const CSettingsGroup::Attribute& attribute : element.GetAttributes()) {
        const char* key = attribute.Name.GetText();
        const char* value = attribute.Value.GetText();
        // An attribute with an empty value names no template and is passed over.
        if (!EndsWith(key, "_template") || !*value)
            continue;
        // The attribute's name is also the name of the template element: button_template="x" needs
        // a button_template child whose id is x.
        if (!templates.FindChildWithAttribute(key, "id", value))
            return std::string(key) + " " + Quoted(value);
    }
    // Depth first, so the element's own attributes are reported before those of its children.
    for (const CSettingsGroupPtr& child : element.GetChildren()) {
        std::string missing = FindMissingTemplate(*child, templates);
        if (!missing.empty())
            return missing;
    }
    return {};
}

} // namespace

std::string DataFilePath(const char* path)
{
    std::string folder;
    // Without a known folder the path is given back as it came.
    if (!kt::platform::GetWorkingDirectory(folder) || folder.empty())
        return path;
    if (folder.back() != '/')
        folder += '/';
    return kt::core::GivenFromFolder(path, folder);
}

std::string DataFileRead(const char* file)
{
    return DataFilePath(kt::core::CFileSystem::Instance().NameOfFile(file).c_str());
}

std::string FindFirstWindowProblem(const SFirstWindowData& data)
{
    // When both files are unread, only the templates are told.
    if (!data.TemplatesRead)
        return Unreadable(data.TemplatesUnread);
    if (!data.GuiRead)
        return Unreadable(data.GuiUnread);
    // What a file read in part left out would be a window, a button or a screen that
    // does nothing.
    for (const std::string* damage : {&data.TemplatesDamage, &data.GuiDamage}) {
        if (!damage->empty())
            return DataFilePath(damage->c_str()) + ".";
    }
    if (!data.TextureProblem.empty())
        return "the texture declarations cannot be loaded: " + DataFilePath(data.TextureProblem.c_str()) + ".";
    // Settings is used without a null test, so the caller must have set it.
    const CSettingsGroup& settings = *data.Settings;
    const CSettingsGroupPtr window =
        settings.GetChild("GUI")->FindChildWithAttribute("window", "id", data.WindowId, true);
    // A lambda, so that the file's name is looked up only when a problem is told.
    const auto gui = [&data] { return "\"" + DataFileRead(data.GuiFile) + "\""; };
    if (!window)
        return gui() + " describes no window " + Quoted(data.WindowId) + ".";
    const std::string missing = FindMissingTemplate(*window, *settings.GetChild("GUITemplates"));
    if (!missing.empty())
        return gui() + ": window " + Quoted(data.WindowId) + " names the " + missing + ", which \"" +
               DataFileRead(data.TemplatesFile) + "\" does not hold.";
    // As written: the layout would quietly make something of any number.
    for (const char* key : {"x", "y", "width", "height"}) {
        // A missing attribute is no problem here; only written values are judged.
        if (!window->HasAttribute(key))
            continue;
        const float value = window->GetFloat(key);
        const bool size = std::strcmp(key, "width") == 0 || std::strcmp(key, "height") == 0;
        // A place may be negative but a size may not: x="-50" passes, width="-50" is refused. NaN
        // compares false with both bounds, so it needs the isfinite test.
        if (!std::isfinite(value) || value > kMaxWindowExtent || value < (size ? 0.0f : -kMaxWindowExtent))
            return gui() + ": window " + Quoted(data.WindowId) + " has a size or place no screen can show: " + key +
                   " " + Quoted(window->GetValue(key).GetText()) + ".";
    }
    return {};
}

std::string FindBuiltWindowProblem(const kt::gui::CBaseWidget& window, const SFirstWindowData& data)
{
    const kt::core::CVector2& place = window.GetPosition();
    const kt::core::CVector2& size = window.GetSize();
    const auto within = [](float value, float low) {
        return std::isfinite(value) && value >= low && value <= kMaxWindowExtent;
    };
    // Stricter than for the written numbers: a width of 0 passes there, but a built window must
    // measure at least 1 each way.
    if (within(place.X, -kMaxWindowExtent) && within(place.Y, -kMaxWindowExtent) && within(size.X, 1.0f) &&
        within(size.Y, 1.0f))
        return {};
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%g x %g at %g, %g", size.X, size.Y, place.X, place.Y);
    return "\"" + DataFileRead(data.GuiFile) + "\": window " + Quoted(data.WindowId) +
           " has a size or place no screen can show: " + numbers + ".";
}

} // namespace game
