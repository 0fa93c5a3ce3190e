/*
 * Passes UTF-16 text to and from the window system's UTF-8 clipboard, or a replacement given to
 * SetClipboard, which is not owned here and must outlive its use.
 */
#include "gui/desktop/Clipboard.h"

#include "core/text/Utf.h"
#include "platform/window/Clipboard.h"

namespace kt::gui {
namespace {

class CSystemClipboard : public IClipboard {
public:
    bool GetText(std::u16string& out) override
    {
        out.clear();
        std::string text;
        if (!platform::GetClipboardText(text))
            return false;
        out = core::Utf8ToWide(text);
        return true;
    }
    bool SetText(const std::u16string& text) override { return platform::SetClipboardText(core::WideToUtf8(text)); }
};

IClipboard*& Current()
{
    static IClipboard* clipboard = nullptr;
    return clipboard;
}

IClipboard& Clipboard()
{
    static CSystemClipboard* system = new CSystemClipboard();
    return Current() ? *Current() : *system;
}

} // namespace

void SetClipboard(IClipboard* clipboard)
{
    Current() = clipboard;
}

bool GetClipboardText(std::u16string& out)
{
    // Cleared here too, so a replacement that fails without touching out still leaves it empty.
    out.clear();
    return Clipboard().GetText(out);
}

bool SetClipboardText(const std::u16string& text)
{
    // Without a zero, find returns npos and substr keeps the whole text.
    return Clipboard().SetText(text.substr(0, text.find(u'\0')));
}

} // namespace kt::gui
