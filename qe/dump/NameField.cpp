/*
 * Fills the fixed-size name fields of dump records and compares them without writing to them; a
 * null text counts as an empty one.
 */
#include "qe/dump/NameField.h"

#include "core/diag/Log.h"

#include <cstring>

namespace qe {

void MakeNameField(kt::core::CNameString88& field, const char* text, bool hashed, const char* what)
{
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    const size_t room = kt::core::CNameString88::kCapacity - 1;
    if (length > room)
        kt::core::CLog::Instance().Print("quest", kt::core::LogWarning,
                                         "%s: \"%.40s...\" has %zu characters, cut to %zu", what ? what : "name",
                                         text, length, room);
    field.Assign(text, length > room ? room : length);
    if (hashed)
        field.UpdateHash();
}

bool SameName(const kt::core::CNameString88& field, const kt::core::CNameString88& other)
{
    const auto* a = reinterpret_cast<const kt::core::NameHeader*>(&field);
    const auto* b = reinterpret_cast<const kt::core::NameHeader*>(&other);
    if (a->Length != b->Length)
        return false;
    // A zero hash counts as not stored and decides nothing. Two different hashes settle it without
    // reading the text.
    if (a->Hash && b->Hash && a->Hash != b->Hash)
        return false;
    return std::memcmp(field.GetText(), other.GetText(), a->Length) == 0;
}

bool SameName(const kt::core::CNameString88& field, const char* text)
{
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    // The lengths are compared first, so memcmp stays inside both texts: "ab" against "abc"
    // already fails at 2 and 3.
    return field.GetLength() == length && std::memcmp(field.GetText(), text, length) == 0;
}

} // namespace qe
