#include "qe/dump/DumpBuilder.h"

#include "core/settings/ColorAttribute.h"

#include <algorithm>
#include <utility>

namespace qe {

CDumpBuilder::CDumpBuilder(size_t expectedBytes)
{
    // Only the pages written are ever touched: a generous bound costs address space, not
    // memory, where growing past a short one copies the image.
    m_Image.reserve(expectedBytes);
}

uint8_t* CDumpBuilder::PlaceBytes(size_t count)
{
    if (!HasRoom(count))
        return nullptr;
    const size_t at = m_Image.size();
    // A record never moves while it is built: its parts are filled in through addresses.
    if (at == m_RecordStart && m_Image.capacity() - at < kRecordLimit)
        m_Image.reserve(std::max(m_Image.capacity() * 2, at + kRecordLimit));
    m_Image.resize(at + count);
    return m_Image.data() + at;
}

void CDumpBuilder::Rewind(const SMark& mark)
{
    m_Image.resize(static_cast<size_t>(mark.Total));
    m_RecordStart = mark.Total;
}

std::vector<uint8_t> CDumpBuilder::Join()
{
    std::vector<uint8_t> image = std::move(m_Image);
    m_Image.clear();
    m_RecordStart = 0;
    return image;
}

CDumpBuilder::SCounts CDumpBuilder::Count(const kt::core::CSettingsGroup& document)
{
    SCounts counts;
    std::vector<const kt::core::CSettingsGroup*> pending{&document};
    while (!pending.empty()) {
        const kt::core::CSettingsGroup* element = pending.back();
        pending.pop_back();
        ++counts.Elements;
        counts.Attributes += element->GetAttributeCount();
        for (const auto& child : element->GetChildren())
            pending.push_back(child.get());
    }
    return counts;
}

kt::core::CColor& CDumpBuilder::ReadColorAttribute(const kt::core::CSettingsGroup& group, kt::core::CColor& out,
                                                   const kt::core::CNameString88& key)
{
    return kt::core::ReadColorAttribute(group, out, key);
}

} // namespace qe
