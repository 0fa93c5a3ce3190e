#pragma once
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"

#include <cstdint>
#include <string>

namespace kt::graphics {
class CRenderer;
}
namespace qe {
class CBinaryReader;
class CBinaryWriter;
}

namespace game {

// A page of the notepad behind a bookmark. The base shows nothing; its save part is the
// tab's id, and a block for another tab does not load.
class CNotepadTab {
public:
    static constexpr uint32_t kStateSize = 96;

    CNotepadTab(const char* id, int32_t titleStringId);
    virtual ~CNotepadTab() = default;
    CNotepadTab(const CNotepadTab&) = delete;
    CNotepadTab& operator=(const CNotepadTab&) = delete;

    virtual void OnOpen() {}
    virtual void Update() {}
    virtual void Render(kt::graphics::CRenderer&) {}
    virtual bool OnMouseDown(int, int) { return false; }
    virtual bool OnMouseMove(int, int) { return false; }
    virtual uint32_t GetStateSize() const { return kStateSize; }
    virtual void SaveState(qe::CBinaryWriter& writer) const;
    virtual bool LoadState(qe::CBinaryReader& reader);

    const kt::core::CNameString88& GetId() const { return m_Id; }
    const std::u16string& GetTitle() const { return m_Title; }

private:
    std::u16string m_Title;
    kt::core::CNameString88 m_Id;
};

} // namespace game
