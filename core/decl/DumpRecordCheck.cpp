#include "core/decl/DumpRecordCheck.h"

#include <cstdio>
#include <cstring>

namespace kt::core {

bool CDumpRecordCheck::Run()
{
    if (reinterpret_cast<uintptr_t>(m_Image.GetData()) % 4 != 0)
        return Fail(0, "the image is not 4-byte aligned");
    const uint8_t* header = m_Image.At(0, 4);
    if (!header || std::memcmp(header, m_Letters, 3) != 0 || header[3] != m_Version) {
        char what[32];
        std::snprintf(what, sizeof(what), "no \"%.3s\" %d header", m_Letters, int(m_Version));
        return Fail(0, what);
    }
    uint64_t at = 4;
    while (at < m_Image.GetSize()) {
        if (!CheckTopRecord(at))
            return false;
    }
    return true;
}

bool CDumpRecordCheck::Fail(uint64_t at, const char* what)
{
    char text[160];
    std::snprintf(text, sizeof(text), "%s (at byte %llu)", what, static_cast<unsigned long long>(at));
    m_Problem = text;
    return false;
}

} // namespace kt::core
