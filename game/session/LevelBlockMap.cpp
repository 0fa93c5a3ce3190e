/*
 * Cuts a level block into labelled stretches by walking the live level in the order the block is
 * laid out. MapLevelBlock drives one CWalk over the scenes; each step appends a part and moves the
 * offset on, so the parts lie end to end from 0 to size. The guids are the only bytes read: each
 * is compared with the level's own, and one mismatch makes the whole result empty.
 */
#include "game/session/LevelBlockMap.h"

#include "qe/objects/GroupObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"

#include <cstring>

namespace game {

namespace {

constexpr uint32_t kWord = 4;
constexpr uint32_t kGuid = 8;

class CWalk {
public:
    CWalk(const uint8_t* block, uint32_t size, std::vector<SLevelBlockPart>& parts)
        : m_Block(block), m_Size(size), m_Parts(parts)
    {
    }

    bool Scene(const qe::CScene& scene)
    {
        const std::string name = scene.GetName().GetText();
        if (!Guid(scene.GetGuid()))
            return false;
        Add(kGuid, &scene, nullptr, name, "guid");
        Add(kWord, &scene, nullptr, name, "object count");
        Add(kWord, &scene, nullptr, name, "activations");
        // Only the scene's direct objects have an entry, 12 bytes each: with 3 objects, the first
        // object record starts 8 + 4 + 4 + 36 = 52 bytes into the scene.
        for (const qe::CSceneObject* object : scene.GetObjects())
            Add(kGuid + kWord, &scene, object, name + "/" + object->GetName().GetText(), "place in the drawing order");
        // A second pass, because all the drawing order entries come before the first object
        // record.
        for (const qe::CSceneObject* object : scene.GetObjects())
            if (!Object(scene, *object, name))
                return false;
        return true;
    }

    // Does not check the block's end: an overrun is caught by the next Guid call or by the last
    // test in MapLevelBlock.
    void Add(uint32_t size, const qe::CScene* scene, const qe::CSceneObject* object, const std::string& path,
             const char* what)
    {
        m_Parts.push_back({m_At, size, scene, object, path, what});
        m_At += size;
    }
    uint32_t At() const { return m_At; }

private:
    // The guid a record starts with is the one of what it is the record of.
    bool Guid(uint64_t guid) const
    {
        // Copied out, as the offset need not suit a 64-bit read: the first scene's guid lies at 4,
        // after the scene count.
        uint64_t written;
        if (m_At + sizeof written > m_Size)
            return false;
        std::memcpy(&written, m_Block + m_At, sizeof written);
        return written == guid;
    }

    // Depth first: a group takes 16 bytes, any other object 12, and a child's whole subtree comes
    // before the next child.
    bool Object(const qe::CScene& scene, const qe::CSceneObject& object, const std::string& parent)
    {
        const std::string path = parent + "/" + object.GetName().GetText();
        if (!Guid(object.GetGuid()))
            return false;
        Add(kGuid, &scene, &object, path, "guid");
        Add(kWord, &scene, &object, path, "state");
        if (object.GetType() != qe::CSceneObject::TypeGroup)
            return true;
        Add(kWord, &scene, &object, path, "child count");
        for (const qe::CSceneObject* child : static_cast<const qe::CGroupObject&>(object).GetChildren())
            if (!Object(scene, *child, path))
                return false;
        return true;
    }

    const uint8_t* m_Block;
    uint32_t m_Size;
    std::vector<SLevelBlockPart>& m_Parts;
    uint32_t m_At = 0;
};

} // namespace

std::vector<SLevelBlockPart> MapLevelBlock(const qe::CLevel& level, const uint8_t* block, uint32_t size)
{
    std::vector<SLevelBlockPart> parts;
    CWalk walk(block, size, parts);
    walk.Add(kWord, nullptr, nullptr, std::string(), "scene count");
    for (uint32_t i = 0; i < level.GetSceneCount(); ++i)
        if (!walk.Scene(*level.GetScene(i)))
            return {};
    // Catches an overrun after the last guid, and keeps the subtraction below from wrapping round.
    if (walk.At() > size)
        return {};
    walk.Add(size - walk.At(), nullptr, nullptr, std::string(), "scripts' states");
    return parts;
}

} // namespace game
