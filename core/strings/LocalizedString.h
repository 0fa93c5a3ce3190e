#pragma once
#include <string>
#include <string_view>

namespace kt::core {

// A text as a configuration value writes it (possibly with "$<id>" references) together
// with its resolved form, which is what is shown and compared.
class CLocalizedString {
public:
    CLocalizedString() = default;
    explicit CLocalizedString(std::u16string_view source);

    const std::u16string& GetText() const { return m_Text; }
    const std::u16string& GetSource() const { return m_Source; }
    void SetSource(std::u16string_view source);
    // Replaces the resolved text only; the source stays.
    void SetText(std::u16string_view text) { m_Text = text; }

    bool operator==(const CLocalizedString& other) const { return m_Text == other.m_Text; }
    bool operator!=(const CLocalizedString& other) const { return !(*this == other); }
    // The C string is resolved as a source first.
    bool operator==(const char16_t* source) const;
    bool operator!=(const char16_t* source) const { return !(*this == source); }

private:
    std::u16string m_Source;
    std::u16string m_Text;
};

} // namespace kt::core
