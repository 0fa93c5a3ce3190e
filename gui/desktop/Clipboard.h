#pragma once
#include <string>

namespace kt::gui {

// Where the clipboard text goes: the window system's clipboard, or the tests' own.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool GetText(std::u16string& out) = 0;
    virtual bool SetText(const std::u16string& text) = 0;
};

// Null goes back to the window system's clipboard.
void SetClipboard(IClipboard* clipboard);

// The clipboard's text; false (and out empty) when it holds none or cannot be read.
bool GetClipboardText(std::u16string& out);
// The text up to its first zero; false when the clipboard did not take it.
bool SetClipboardText(const std::u16string& text);

} // namespace kt::gui
