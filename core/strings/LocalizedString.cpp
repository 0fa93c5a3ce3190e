/*
 * Resolves references once, when the source is set, so a later change in the string table shows
 * only after SetSource runs again.
 */
#include "core/strings/LocalizedString.h"

#include "core/strings/StringTable.h"

namespace kt::core {

CLocalizedString::CLocalizedString(std::u16string_view source)
{
    SetSource(source);
}

void CLocalizedString::SetSource(std::u16string_view source)
{
    m_Source = source;
    m_Text = CStringTable::Instance().ExpandReferences(m_Source);
}

// A null pointer compares as the empty text.
bool CLocalizedString::operator==(const char16_t* source) const
{
    return m_Text == CStringTable::Instance().ExpandReferences(std::u16string_view(source ? source : u""));
}

} // namespace kt::core
