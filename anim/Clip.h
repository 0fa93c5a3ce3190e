#pragma once
#include "anim/ClipObject.h"
#include "anim/PathObject.h"
#include "core/math/Color.h"
#include "core/math/Matrix3.h"
#include "core/math/Rect.h"
#include "core/math/Vector2.h"
#include "core/strings/NameString.h"

#include <list>
#include <vector>

namespace kt::graphics {
class CRenderer;
}

namespace kt::misc::anim {

// One playing copy of a declared clip: its elements in declaration order (the update
// and draw order) and its motion paths. The owner updates and draws it once per frame.
class CClip {
public:
    // Clips nest through clip-view elements; deeper nesting (or a clip that contains
    // itself) is refused with a log line.
    static constexpr int kMaxNesting = 16;
    // The elements one instance builds inside its nested copies, views included; past it
    // the rest of the nesting stays empty, with a log line. Nesting multiplies a dump's
    // elements, so the bound falls on what is built, not on clips: a clip holding many
    // views of the next builds far more than its count of clips says. The outermost
    // clip's own elements are as many as its declaration holds and are not counted.
    static constexpr int kMaxNestedElementsPerInstance = 4096;

    // Walks the element list; AtEnd once past the last element (or without a list).
    class CChildIterator {
    public:
        explicit CChildIterator(const std::vector<CClipObject*>* elements) : m_Elements(elements) {}
        bool AtEnd() const { return !m_Elements || m_Index >= m_Elements->size(); }
        CClipObject* Current() const { return AtEnd() ? nullptr : (*m_Elements)[m_Index]; }
        void Next() { ++m_Index; }

    private:
        const std::vector<CClipObject*>* m_Elements;
        size_t m_Index = 0;
    };

    CClip();
    CClip(const CClip& other);
    CClip& operator=(const CClip&) = delete;
    ~CClip();

    // False (and empty) when no declaration has the name.
    bool Load(const char* name, bool resetPlacement);
    void Clear();
    CPathObject* FindPath(const char* name);

    void Update();
    void Draw(graphics::CRenderer& renderer);
    // What Draw places the declared rectangle by (its elements too, unless the clip is in
    // absolute-transform mode): scaled to the size, mirrored by the flip flags, turned
    // and moved to the position. Hit tests go back through it.
    core::CMatrix3 GetDrawTransform() const;

    void Play();
    void Pause();
    void Stop();
    void Seek(int time);
    void SetTime(int time);
    void SetMuted(bool muted);
    void StopSounds();

    void SetPosition(const core::CVector2& position);
    const core::CVector2& GetPosition() const { return m_Position; }
    void SetSize(const core::CVector2& size);
    const core::CVector2& GetSize() const { return m_Size; }
    core::CVector2 GetDeclaredSize() const { return {m_Declared.Width, m_Declared.Height}; }
    const core::CRectF& GetDeclaredRect() const { return m_Declared; }
    void SetRotation(float angle);
    float GetRotation() const { return m_Rotation; }
    void SetColor(const core::CColor& colour) { m_Color = colour; }
    const core::CColor& GetColor() const { return m_Color; }
    void SetAdditive(bool additive) { m_Additive = additive; }
    bool GetAdditive() const { return m_Additive; }
    void SetFlipFlags(uint32_t flags) { m_Flip = flags; }
    void AddFlipFlags(uint32_t mask) { m_Flip |= mask; }
    uint32_t GetFlipFlags() const { return m_Flip; }
    bool IsMuted() const { return m_Muted; }
    bool IsAbsoluteTransform() const { return m_Absolute; }
    const core::CNameString88& GetName() const { return *m_Name; }

    void RebindResources();
    CClipObject* FindElement(const char* name) const;
    CClipObject* FindElementFromBack(const char* name) const;
    CChildIterator ChildrenBegin() const { return CChildIterator(&m_Elements); }
    size_t GetElementCount() const { return m_Elements.size(); }
    size_t GetPathCount() const { return m_Paths.size(); }

private:
    CPlacementTransform Transform() const;

    std::vector<CClipObject*> m_Elements;
    std::list<CPathObject> m_Paths; // elements point at them: they never move
    core::CRectF m_Declared;
    const core::CNameString88* m_Name;
    core::CVector2 m_Position;
    core::CVector2 m_Size;
    float m_Rotation = 0.0f;
    core::CColor m_Color;
    uint32_t m_Flip = 0;
    bool m_Additive = false;
    bool m_Muted = false;
    bool m_Absolute = false;
};

} // namespace kt::misc::anim
