#pragma once
#include "core/math/Vector2.h"

namespace qe {
class CSceneObject;
}

namespace game {

// The hidden-object search, as the take-item popup sees it while the search is active:
// the popup tells the search when the reward has landed.
class IActiveSearch {
public:
    virtual ~IActiveSearch() = default;
    // The search's own click handling; (0, 0) once the reward has landed.
    virtual bool OnMouseDown(const kt::core::CPoint& point) = 0;
};
// Published by the active search (null when none is active).
void SetActiveSearch(IActiveSearch* search);
IActiveSearch* GetActiveSearch();

// The card presenting an item the player has found. For now it only remembers the item.
class CTakeItemPopup {
public:
    void Show(qe::CSceneObject* group, bool composite)
    {
        m_Object = group;
        m_Composite = composite;
    }
    qe::CSceneObject* GetObject() const { return m_Object; }
    bool IsOpen() const { return m_Object != nullptr; }

private:
    qe::CSceneObject* m_Object = nullptr;
    bool m_Composite = false;
};

} // namespace game
