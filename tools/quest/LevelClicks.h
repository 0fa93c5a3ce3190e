#pragma once
#include "qe/dump/QuestDumpFormat.h"
#include "qe/world/Scene.h"
#include "qe/world/SceneView.h"

#include <map>
#include <memory>
#include <string>

namespace kt::tools {

// A level's scenes as the game loads them (the engine's scene and object code over the
// level's record), each in the view the game shows it in on its screen: a location
// filling the screen, a close-up framed in its middle. Whether a player can click an
// object is asked of the engine (qe::FindClickPoint).
class CLevelClicks {
public:
    // null: a level the image lacks; then every object counts as clickable.
    explicit CLevelClicks(const qe::SQuestLevelRecord* record);
    ~CLevelClicks();
    CLevelClicks(const CLevelClicks&) = delete;
    CLevelClicks& operator=(const CLevelClicks&) = delete;

    // Whether some click reaches the top-level object of the scene; when none does, why.
    // An object the scene lacks is left to the checks that name it: clickable here.
    bool CanClick(const std::string& scene, const std::string& object, std::string& why);

private:
    struct SShown {
        std::unique_ptr<qe::CScene> Scene;
        std::unique_ptr<qe::CSceneView> View;
    };
    SShown* Find(const std::string& scene);

    std::map<std::string, SShown> m_Scenes;
    std::map<const qe::CSceneObject*, std::string> m_Answers; // why not; empty: clickable
    kt::core::CPoint m_Screen;
};

} // namespace kt::tools
