#pragma once
#include "core/settings/SharedTextTable.h"

#include <cstddef>
#include <string_view>

namespace kt::core {

// A settings value: a handle to one shared text of the process-wide table. Equal texts
// share one stored copy, so copying a handle costs a count, not a string.
class CSettingsRefCountedConstString {
public:
    // The empty text.
    CSettingsRefCountedConstString();
    CSettingsRefCountedConstString(std::string_view text);
    CSettingsRefCountedConstString(const char* text);
    CSettingsRefCountedConstString(const CSettingsRefCountedConstString& other);
    // The source is left holding the empty text.
    CSettingsRefCountedConstString(CSettingsRefCountedConstString&& other) noexcept;
    ~CSettingsRefCountedConstString();

    CSettingsRefCountedConstString& operator=(const CSettingsRefCountedConstString& other);
    CSettingsRefCountedConstString& operator=(CSettingsRefCountedConstString&& other) noexcept;
    CSettingsRefCountedConstString& operator=(std::string_view text);
    CSettingsRefCountedConstString& operator=(const char* text);

    // Zero-terminated; valid while this handle refers to it.
    const char* GetText() const { return m_Entry->first.c_str(); }
    const char* c_str() const { return GetText(); }
    size_t GetLength() const { return m_Entry->first.size(); }
    bool IsEmpty() const { return m_Entry->first.empty(); }
    std::string_view View() const { return m_Entry->first; }

    // Live handles of equal text always share one entry.
    bool operator==(const CSettingsRefCountedConstString& o) const { return m_Entry == o.m_Entry; }
    bool operator!=(const CSettingsRefCountedConstString& o) const { return m_Entry != o.m_Entry; }
    bool operator<(const CSettingsRefCountedConstString& o) const { return View() < o.View(); }
    bool operator==(std::string_view text) const { return View() == text; }
    bool operator!=(std::string_view text) const { return View() != text; }
    bool operator<(std::string_view text) const { return View() < text; }
    bool operator==(const char* text) const { return View() == std::string_view(text ? text : ""); }
    bool operator!=(const char* text) const { return !(*this == text); }

    // Table figures, for the tests and statistics.
    static size_t GetTotalBytes();
    static size_t GetReferencedBytes();

private:
    void Assign(std::string_view text);

    CSharedTextTable::Entry* m_Entry;
};

} // namespace kt::core
