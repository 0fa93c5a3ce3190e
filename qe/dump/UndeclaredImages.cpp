/*
 * Walks a quest image from levels to scenes to objects, descending into groups, and collects the
 * image objects whose texture name the caller's function does not accept. A single walker serves
 * the whole image, so a name reported in one level is not reported again in a later one. The
 * counts and sizes inside the records steer the walk, so the image must have been checked
 * beforehand.
 */
#include "qe/dump/UndeclaredImages.h"

#include "qe/dump/QuestDumpFormat.h"

#include <set>

namespace qe {
namespace {

class CImageNameWalk {
public:
    explicit CImageNameWalk(const std::function<bool(const char*)>& isDeclared) : m_IsDeclared(isDeclared) {}

    void Scene(const SQuestLevelRecord& level, const SQuestSceneRecord& scene)
    {
        const SQuestObjectHeader* object = FirstObjectRecord(&scene);
        for (int32_t i = 0; i < scene.ObjectCount; ++i, object = NextObjectRecord(object))
            Object(level, scene, *object);
    }

    std::vector<SUndeclaredImage> Found;

private:
    void Object(const SQuestLevelRecord& level, const SQuestSceneRecord& scene, const SQuestObjectHeader& object)
    {
        if (object.Kind == ObjectKindGroup) {
            const auto& group = *reinterpret_cast<const SQuestGroupPayload*>(object.GetPayload());
            auto child = reinterpret_cast<const SQuestObjectHeader*>(object.GetPayload() + sizeof(SQuestGroupPayload));
            // NextObjectRecord steps over a nested group together with its children, so those are
            // reached by the recursion and not by this loop.
            for (int32_t i = 0; i < group.ChildCount; ++i, child = NextObjectRecord(child))
                Object(level, scene, *child);
            return;
        }
        if (object.Kind != ObjectKindImage)
            return;
        const char* name = reinterpret_cast<const SQuestImagePayload*>(object.GetPayload())->ImageId.GetText();
        // The insert comes last, so only undeclared names enter the set; a texture used by three
        // objects is reported for the first and skipped for the other two.
        if (!*name || m_IsDeclared(name) || !m_Told.insert(name).second)
            return;
        // The names are copied into strings, so the findings stay valid after the image is
        // released.
        Found.push_back({level.Name.GetText(), scene.Name.GetText(), object.Name.GetText(), name});
    }

    const std::function<bool(const char*)>& m_IsDeclared;
    std::set<std::string> m_Told;
};

} // namespace

std::string SUndeclaredImage::Describe(const char* file) const
{
    return std::string(file) + ": level \"" + Level + "\", scene \"" + Scene + "\", image \"" + Object +
           "\" names the texture \"" + ImageId + "\", which no texture declaration holds";
}

std::vector<SUndeclaredImage> FindUndeclaredImages(const uint8_t* image, uint32_t size,
                                                   const std::function<bool(const char*)>& isDeclared)
{
    CImageNameWalk walk(isDeclared);
    for (const SQuestLevelRecord* level = FirstLevelRecord(image, size); level;
         level = NextLevelRecord(level, image, size)) {
        const SQuestSceneRecord* scene = FirstSceneRecord(level);
        for (int32_t i = 0; i < level->SceneCount; ++i, scene = NextSceneRecord(scene))
            walk.Scene(*level, *scene);
    }
    // A member is not moved out implicitly on return; without the move the list would be copied.
    return std::move(walk.Found);
}

} // namespace qe
