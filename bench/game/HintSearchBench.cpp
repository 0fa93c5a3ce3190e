// Goal: a hint search that has to walk the level (nothing to do in the scene or behind
// its doors) takes at most 3 times a plain breadth-first walk over the same exits held in
// an adjacency list, which asks each scene the same questions (the held item, a bare
// click, each inventory item) until one answers.
#include "core/diag/MessageBox.h"
#include "game/hud/HintSearch.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ScriptStore.h"
#include "qe/world/Level.h"
#include "qe/world/QuestStructure.h"
#include "qe/world/Scene.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 20 x 10 grid of scenes, each with doors to its four neighbours and, on every fifth
// scene, a close-up; ten blocks per scene want items nobody holds. Only the far corner
// scene has something to do.
constexpr int kColumns = 20;
constexpr int kRows = 10;
// 20 x 10 gives 200 grid scenes, numbered row by row: scene 21 is column 1 of row 1. The close-ups
// come on top of these.
constexpr int kScenes = kColumns * kRows;
constexpr int kItems = 5;

std::string Name(int scene)
{
    return "scene" + std::to_string(scene);
}

// Writes a triangle through (x, 0), (x, 40) and (x + 40, 40). For x = 50 the points are "50 0",
// "50 40" and "90 40". The id doubles as the guid.
std::string Area(const std::string& id, int x)
{
    const std::string px = std::to_string(x);
    return "<area id=\"" + id + "\" guid=\"" + id + "\"><point offset=\"" + px + " 0\"/><point offset=\"" + px +
           " 40\"/><point offset=\"" + std::to_string(x + 40) + " 40\"/></area>";
}

// Builds two strings side by side, the scene list for the level and the content of each scene, and
// joins them at the end. The guid links the two: scene 5 is declared with guid S5 and its content
// carries S5 as well.
std::string QuestXml()
{
    std::string structure, contents;
    for (int s = 0; s < kScenes; ++s) {
        const std::string guid = "S" + std::to_string(s);
        structure += "<scene id=\"" + Name(s) + "\" guid=\"" + guid + "\"" + (s == 0 ? " flags=\"1\"" : "") + "/>";
        // Scenes 0, 5, 10 and so on get a close-up, 40 in all, so the quest declares 240 scenes.
        const bool closeup = s % 5 == 0;
        if (closeup)
            structure += "<scene id=\"" + Name(s) + "_c\" guid=\"C" + std::to_string(s) + "\" flags=\"2\"/>";
        std::string objects, scripts;
        for (int o = 0; o < kItems; ++o)
            objects += Area("o" + std::to_string(o), o * 50);
        // Ten blocks share five objects, so blocks 3 and 8 both sit on o3 and ask for wanted3 and
        // wanted8. No object with such a name is created, so these blocks give the search
        // questions to ask but no answer.
        for (int i = 0; i < 10; ++i)
            scripts += "<action_block guid=\"a" + std::to_string(s) + "x" + std::to_string(i) + "\" object=\"o" +
                       std::to_string(i % kItems) + "\" active_object=\"" + Name(s) + "/wanted" + std::to_string(i) +
                       "\"><correct_commands/></action_block>";
        const int column = s % kColumns;
        const int row = s / kColumns;
        // A door exists only where the neighbour is inside the grid. Scene 20 (column 0, row 1)
        // has doors to 21, 40 and 0 but none to the west.
        const struct {
            bool exists;
            int target;
            const char* door;
        } doors[] = {{column + 1 < kColumns, s + 1, "east_r"},
                     {column > 0, s - 1, "west_l"},
                     {row + 1 < kRows, s + kColumns, "south_d"},
                     {row > 0, s - kColumns, "north_u"}};
        // The five objects end at x = 240 and the doors start at 300 in steps of 50. Four doors
        // and a close-up reach 540 at most, which stays clear of the rose at 600.
        int x = 300;
        for (const auto& door : doors) {
            if (!door.exists)
                continue;
            objects += Area(door.door, x);
            scripts += "<scene_block guid=\"d" + std::to_string(s) + door.door + "\" object=\"" + door.door +
                       "\" scene=\"" + Name(door.target) + "\"/>";
            x += 50;
        }
        if (closeup) {
            objects += Area("peek_hog", x);
            scripts += "<scene_block guid=\"c" + std::to_string(s) + "\" object=\"peek_hog\" scene=\"" + Name(s) +
                       "_c\"/>";
            // The close-up has no objects and no scripts, so the walk visits it and finds nothing
            // there.
            contents += "<scene_content guid=\"C" + std::to_string(s) + "\"><objects/><scripts/></scene_content>";
        }
        // Scene 199 is the far corner, 19 columns and 9 rows from scene 0, so the shortest way
        // takes 28 doors. Its block names no active object, unlike the others.
        if (s == kScenes - 1) {
            objects += Area("rose", 600);
            scripts += "<action_block guid=\"rose\" object=\"rose\"><correct_commands/></action_block>";
        }
        contents += "<scene_content guid=\"" + guid + "\"><objects>" + objects + "</objects><scripts>" + scripts +
                    "</scripts></scene_content>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"L\">" + structure +
           "</level></Structure>" + contents + "</quest>";
}

struct SFixture {
    SFixture()
    {
        kt::core::SetMessageBoxesSuppressed(true);
        // The quest is read by a path relative to the current folder, so the constructor moves
        // into a temporary one and must come back to this path.
        const std::filesystem::path old = std::filesystem::current_path();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kt_hint_bench";
        std::filesystem::create_directories(folder / "properties");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before BuildFromXml reads it.
        std::ofstream(folder / "properties/quest.xml") << QuestXml();
        std::filesystem::current_path(folder);
        quest.BuildFromXml();
        qe::scripts::CScriptStore::Instance().BuildFromXml();
        // Leave the folder before deleting it, since some platforms refuse to remove the current
        // directory.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(folder);
        level.reset(quest.CreateLevel("L", nullptr, nullptr));
        level->UpdateScripts(); // the blocks become available
        start = level->FindScene(Name(0).c_str());
        for (int o = 0; o < kItems; ++o)
            items.push_back(start->FindObject(("o" + std::to_string(o)).c_str()));
        // The anchor's adjacency list: the same exits, close-ups first, by scene index.
        for (uint32_t i = 0; i < level->GetSceneCount(); ++i)
            index[level->GetScene(i)] = static_cast<int>(i);
        // The index has to be complete before the exits are read, because doors also lead to later
        // scenes, such as 0 to 20. Looking up a scene that is not in the map would insert it with
        // index 0.
        exits.resize(level->GetSceneCount());
        for (uint32_t i = 0; i < level->GetSceneCount(); ++i) {
            qe::CScene* scenes[game::CHintSearch::kListCapacity];
            qe::CScene* scene = level->GetScene(i);
            // Close-ups are copied out before the doors are asked for, as the second call fills
            // the same array again. Only the first count entries are valid after each call.
            int count = scene->GetCloseupExitScenes(scenes, game::CHintSearch::kListCapacity);
            for (int k = 0; k < count; ++k)
                exits[i].push_back(index[scenes[k]]);
            count = scene->GetExitScenes(scenes, game::CHintSearch::kListCapacity);
            for (int k = 0; k < count; ++k)
                exits[i].push_back(index[scenes[k]]);
        }
    }

    qe::CQuestStructure quest;
    std::unique_ptr<qe::CLevel> level;
    qe::CScene* start = nullptr;
    std::vector<qe::CSceneObject*> items;
    std::map<const qe::CScene*, int> index;
    std::vector<std::vector<int>> exits;
};

// Built on the first call and shared by both benchmarks. It is never deleted, so no destructor
// runs at exit in an uncertain order against the engine's singletons.
SFixture& Fixture()
{
    static SFixture* fixture = new SFixture();
    return *fixture;
}

// The whole search of a press: the scene, its doors, then the walk.
void BM_HintSearchWalk(benchmark::State& state)
{
    SFixture& f = Fixture();
    qe::CSceneObject* door = nullptr;
    for (auto _ : state) {
        // A new search per iteration, so nothing remembered from the previous press shortens the
        // next one.
        game::CHintSearch search("", f.items);
        door = search.SearchScene(*f.start).Target;
        if (!door)
            door = search.SearchDoors(*f.start);
        if (!door)
            door = search.SearchGraph(*f.start);
        benchmark::DoNotOptimize(door);
    }
    // Checks the last iteration's answer. East and south both start a shortest route of 28 doors,
    // and the XML lists the east door first, so east_r is the expected one. Any other result marks
    // the run as failed instead of reporting a time for the wrong work.
    if (!door || std::string(door->GetName().GetText()) != "east_r")
        state.SkipWithError("the walk did not answer the door towards the rose");
    state.counters["scenes"] = double(f.level->GetSceneCount());
}
BENCHMARK(BM_HintSearchWalk)->Unit(benchmark::kMicrosecond);

// The anchor: breadth first over the adjacency list, the scene's questions asked of each
// scene reached.
void BM_PlainBreadthFirstWalk(benchmark::State& state)
{
    SFixture& f = Fixture();
    const size_t count = f.exits.size();
    int found = -1;
    for (auto _ : state) {
        game::CHintSearch questions("", f.items);
        // The seen flags and the queue are allocated anew in each iteration, so their cost counts
        // towards the anchor.
        std::vector<bool> seen(count, false);
        std::deque<int> queue{f.index[f.start]};
        seen[static_cast<size_t>(queue.front())] = true;
        found = -1;
        while (!queue.empty() && found < 0) {
            const int scene = queue.front();
            queue.pop_front();
            // The start scene is asked like the rest. A scene that answers ends the walk before
            // its own exits are queued.
            if (questions.SearchScene(*f.level->GetScene(static_cast<uint32_t>(scene))).Target) {
                found = scene;
                break;
            }
            for (int next : f.exits[static_cast<size_t>(scene)]) {
                if (!seen[static_cast<size_t>(next)]) {
                    // Scenes are marked when queued, not when taken out. Scene 21 can be reached
                    // from 1 and from 20, and marking it late would queue it twice.
                    seen[static_cast<size_t>(next)] = true;
                    queue.push_back(next);
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    // Guards against a quest that failed to load: a walk that finds nothing would still yield a
    // time, but not one to compare against.
    if (found < 0)
        state.SkipWithError("the walk found no scene with something to do");
}
BENCHMARK(BM_PlainBreadthFirstWalk)->Unit(benchmark::kMicrosecond);

} // namespace

// Both benchmarks print their own row in microseconds; the ratio for the goal is read from the
// two.
BENCHMARK_MAIN();
