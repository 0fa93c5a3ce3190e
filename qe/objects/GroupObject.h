#pragma once
#include "qe/objects/SceneObject.h"

#include <vector>

namespace qe {

class CAreaObject;
class CClipObject;
class CImageObject;
class CVideoObject;

// Objects moved, drawn and hit-tested together; owns its children.
class CGroupObject : public CSceneObject {
public:
    using CSceneObject::CSceneObject;
    ~CGroupObject() override;

    void Update() override;
    // Any clickable child hit.
    bool HitTest(const kt::core::CPoint& point) override;
    int GetType() const override { return TypeGroup; }
    CSceneObject* Clone() const override;
    // Placement goes to every child; the group reads its first child's.
    void SetPosition(float x, float y) override;
    kt::core::CVector2 GetPosition() const override;
    kt::core::CVector2 GetSize() const override;
    void SetSize(float width, float height) override;
    float GetAngle() const override;
    void SetAngle(float radians) override;
    // The base part, the child count, then every child.
    void SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;
    uint32_t GetStateSize() const override;
    // Children last to first, each visible one under its own opacity.
    void Render(kt::graphics::CRenderer& renderer) override;
    // Builds the children from the records after the group's payload.
    void LoadRecord(const SQuestObjectHeader* record) override;

    // Takes ownership.
    void AddChild(CSceneObject* child) { m_Children.push_back(child); }
    const std::vector<CSceneObject*>& GetChildren() const { return m_Children; }
    uint32_t GetChildCount() const { return static_cast<uint32_t>(m_Children.size()); }
    CSceneObject* FindChild(const char* name) const;
    CSceneObject* GetFirstClickableChild() const;

    // Children by name and kind; a missing or mistyped one is reported (the group's name
    // standing for the scene) and the level's fallback of the kind is returned.
    CImageObject* GetImage(const char* name) const;
    CClipObject* GetClip(const char* name) const;
    CAreaObject* GetArea(const char* name) const;
    CVideoObject* GetVideo(const char* name) const;
    // The same without the message.
    bool TryGetImage(const char* name, CImageObject*& out) const;
    bool TryGetClip(const char* name, CClipObject*& out) const;
    bool TryGetArea(const char* name, CAreaObject*& out) const;
    bool TryGetVideo(const char* name, CVideoObject*& out) const;

private:
    std::vector<CSceneObject*> m_Children;
};

} // namespace qe
