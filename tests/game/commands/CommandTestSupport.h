#pragma once
// The game's commands made by the factory, as a block would, in a scene of the stack quest
// on the stand-in play screen, with the game clock driven by the test and boxes recorded.
#include "tests/game/hud/HudTestSupport.h"

#include "game/commands/RegisterCommands.h"
#include "qe/world/Scene.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::test {

using Arguments = std::vector<std::pair<std::string, std::string>>;

// Parameters in order (their names are never read).
inline Arguments Params(std::initializer_list<const char*> values)
{
    Arguments arguments;
    for (const char* value : values)
        arguments.emplace_back("p", value);
    return arguments;
}

class CommandFixture : public QuestFolderFixture {
protected:
    // The stack quest with these objects in the hall and the first close-up, the game's
    // commands registered and level "L" started.
    void StartQuest(const std::string& hallObjects, const std::string& c1Objects = "")
    {
        LoadQuest(StackQuestXml(hallObjects, c1Objects));
        RegisterCommands();
        Play.Start("L");
    }
    // The command in the given scene (the hall by default); the boxes of earlier
    // commands are forgotten first.
    std::unique_ptr<qe::scripts::CCommandBase> Make(const char* name, const Arguments& arguments,
                                                    qe::CScene* scene = nullptr)
    {
        m_Boxes.clear();
        return std::unique_ptr<qe::scripts::CCommandBase>(
            MakeNamedCommand(name, arguments, scene ? scene : Scene("hall"), Play.AsOwnerContext()));
    }
    qe::CScene* Scene(const char* name) const { return Play.Level->FindScene(name); }

    CFakePlay Play;
    CDrivenGameTime Clock;
};

} // namespace game::test
