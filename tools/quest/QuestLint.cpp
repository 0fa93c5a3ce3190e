/*
 * Walks a quest document level by level and collects findings about names, guids, references,
 * commands and declared resources. LintQuestXml makes a CQuestLint for one run. Run calls Level
 * for each distinct level id, then CheckLevelEnds. Level first indexes the scenes' objects,
 * because scripts may name a scene that comes later, then checks objects and scripts, and last
 * resolves the inputs gathered on the way. The block and command checks read that index and the
 * current scene from members, so they depend on Level and Scripts having run in this order.
 */
#include "tools/quest/QuestLint.h"

#include "tools/quest/LevelEnds.h"
#include "tools/quest/MinigameLint.h"
#include "tools/quest/RepeatedIds.h"
#include "tools/quest/SearchLint.h"

#include "core/text/WholeNumber.h"
#include "qe/dump/Guid.h"
#include "qe/dump/QuestDumpFormat.h"
#include "qe/dump/QuestXml.h"
#include "qe/scripts/DoorDirection.h"
#include "qe/scripts/ScriptDumpFormat.h"
#include "sound/MusicIds.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kt::tools {
namespace {

using core::CSettingsGroup;
using qe::CQuestXml;

// Counted in bytes without the closing zero: a name of 87 bytes passes, one of 88 is reported.
constexpr size_t kMaxName = 87;

// The commands the engine runs itself, with the argument counts they accept.
struct SBuiltin {
    const char* Name;
    // Both bounds are inclusive. No command in the table has a Fewest below 1, and
    // CommandArguments relies on this when it reads values[0].
    size_t Fewest;
    size_t Most;
};
constexpr SBuiltin kBuiltins[] = {{"hide", 1, 2},       {"show", 1, 2},           {"sleep", 1, 1},
                                  {"play_sound", 1, 2}, {"play_animation", 1, 2}, {"stop_video", 1, 1}};

// The commands the game registers with the engine's command factory.
constexpr const char* kGameCommands[] = {
    "take", "say_bubble", "say", "add_note", "hog_toggle", "cut_scene", "remove", "open_scene", "close_miniscene",
    "complete_level", "take_to_cursor", "show_ui_object", "play_music", "stop_music", "show_text", "show_tutorial",
    "hide_tutorial", "take_composite", "add_clip_on_top", "remove_clip_on_top", "show_clip_in_normal_difficulty",
    "disable_backlight", "show_take_object_popup", "show_tutorial_confirm_window", "show_clip_if_tutorial_enabled",
    "enable_bug", "play_controlled_sound", "stop_controlled_sound", "show_area", "play_without_blocking",
    "disable_for_hint", "enable_for_hint", "show_survey", "show_incoming_clip", "disable_background",
    "enable_background", "wait_menu_button_shown"};

// The whole text must be a number: "1.5" passes as a number but not as an integer, and "1.5s"
// fails both ways.
bool IsNumber(const std::string& text, bool integer)
{
    // Needed for strtod, which would stop at the closing zero of an empty text and make it look
    // fully read.
    if (text.empty())
        return false;
    if (integer)
        return kt::core::ParseWholeNumber(text, INT32_MIN, INT32_MAX).IsWhole();
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// Holds the state of one pass over a document. The document and the declared names are kept by
// reference, so they must outlive the object.
class CQuestLint {
public:
    CQuestLint(const CSettingsGroup& document, const SDeclaredNames& declared, const qe::CQuestStructure* image)
        : m_Document(document), m_Xml(document), m_Declared(declared), m_Image(image)
    {
    }

    // Meant to be called once: the findings are moved out at the end, and the sets of things
    // already told are not reset.
    std::vector<SQuestFinding> Run()
    {
        const std::vector<const CSettingsGroup*> levels = m_Xml.GetLevels();
        // The root element's place: the document itself has none.
        const CSettingsGroup& root = m_Document.GetChildren().empty() ? m_Document : *m_Document.GetChildren().front();
        if (levels.empty())
            m_Found.push_back({true, DescribeQuestPlace(root) + ": the quest has no level, so it cannot be finished"});
        // Looks at the whole document before the levels are walked, so repeated ids are told ahead
        // of the findings of any level.
        FindRepeatedIds(m_Document, m_Found);
        // One object goes through the levels in document order, so CheckLevelEnds can pass on to a
        // later level what an earlier one left in it.
        SCarriedItems carried;
        std::set<std::string> played;
        for (const CSettingsGroup* level : levels) {
            // A level whose id was met before is left out of both checks below, and so has no part
            // in the carried items either.
            if (!played.insert(CQuestXml::Text(*level, "id")).second)
                continue;
            Level(*level);
            CheckLevelEnds(m_Xml, *level, m_Declared.SearchPanelHeight, m_Image, carried, m_Found);
        }
        return std::move(m_Found);
    }

private:
    // A warning starting with the file and line of the element it is about.
    void Report(const CSettingsGroup& element, const std::string& text)
    {
        m_Found.push_back({false, DescribeQuestPlace(element) + ": " + text});
    }

    // A long text is shown by its first 40 bytes, so the finding stays readable whatever the
    // length.
    void Name(const CSettingsGroup& element, const std::string& where, const char* what, const char* text)
    {
        if (std::strlen(text) > kMaxName)
            Report(element, where + ": " + what + " \"" + std::string(text).substr(0, 40) + "...\" is longer than " +
                                std::to_string(kMaxName) + " bytes and will be cut");
    }

    // An absent attribute is skipped, which lets callers pass a list of attributes that not every
    // element has.
    void Attribute(const std::string& where, const CSettingsGroup& element, const char* attribute)
    {
        if (element.HasAttribute(attribute))
            Name(element, where, attribute, CQuestXml::Text(element, attribute));
    }

    // Guid texts of one scope: a text seen before is fine here, a different text with
    // the same packed value is not.
    struct SGuidUse {
        // The text as first written. Later texts with the same packed value are compared with it.
        std::string Text;
        const CSettingsGroup* Element;
    };
    // The caller chooses how far a guid must be distinct by the scope it passes: scenes and blocks
    // have one for the level, objects one for each scene.
    struct SGuidScope {
        std::map<uint64_t, SGuidUse> Uses;
    };
    void Guid(SGuidScope& scope, const std::string& where, const CSettingsGroup& element, const char* text)
    {
        const uint64_t guid = qe::PackGuid(text);
        // emplace leaves an existing entry alone, so a collision is reported against the first
        // use. The packed value is full at 10 x 6 + 4 = 64 bits, so two texts that differ only in
        // their 12th character collide.
        const auto [it, added] = scope.Uses.emplace(guid, SGuidUse{text, &element});
        if (!added && it->second.Text != text)
            Report(element, where + ": guid \"" + text + "\" packs like \"" + it->second.Text + "\" (" +
                                DescribeQuestPlace(*it->second.Element) + "), so the two are one guid: a guid "
                                "keeps 6 bits of each of its first 10 characters and 4 of the 11th, drops the "
                                "characters after them, and counts a character other than a letter, a digit, "
                                "\"/\" or \"+\" as \"/\"");
    }

    // Works in three steps: index all scenes, check objects and scripts scene by scene, then match
    // inputs with blocks. Merging the first two would make references to later scenes look broken.
    void Level(const CSettingsGroup& level)
    {
        const std::string levelName = std::string("level \"") + CQuestXml::Text(level, "id") + "\"";
        Attribute(levelName, level, "id");
        SGuidScope scenes;
        SGuidScope blocks;
        // Keyed by the exact text, while the scope above is keyed by the packed value. The first
        // tells a true repeat, the second a collision between different texts.
        std::map<std::string, const CSettingsGroup*> blockTexts; // guid text -> its first block
        // Inputs wait here until every scene is read, because an input may name a block in a scene
        // further down.
        std::vector<std::pair<std::string, const CSettingsGroup*>> inputs; // where, the <in> element
        // These three describe a single level. Entries left from the level before would let
        // references to its scenes pass.
        m_Scenes.clear();
        m_Pictures.clear();
        m_Closeups.clear();
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(level)) {
            // Scenes with the same id share one entry, so their objects are merged under it.
            SSceneIndex& names = m_Scenes[CQuestXml::Text(*scene, "id")];
            SScenePicture& picture = m_Pictures[CQuestXml::Text(*scene, "id")];
            picture.Search.Name = CQuestXml::Text(*scene, "id");
            // Tests a single bit: flags 2 and 3 make a close-up, flags 1 and 4 do not.
            picture.Closeup = (scene->GetInt("flags") & 2) != 0;
            if (picture.Closeup)
                m_Closeups.insert(picture.Search.Name);
            // A size that does not parse leaves the numbers as they were. %i also reads a 0x
            // prefix as hexadecimal and a leading 0 as octal.
            std::sscanf(CQuestXml::Text(*scene, "size"), "%i %i", &picture.Search.Width, &picture.Search.Height);
            picture.Search.Objects = m_Xml.FindContentPart(*scene, "objects");
            if (const CSettingsGroup* objects = m_Xml.FindContentPart(*scene, "objects")) {
                for (const auto& object : objects->GetChildren()) {
                    // An id given again reuses its entry: the kind becomes that of the later
                    // element, while a child id already present keeps its first kind, as emplace
                    // does not overwrite.
                    SIndexedObject& indexed = names[CQuestXml::Text(*object, "id")];
                    // The element name serves as the kind. The mini-game check compares it with
                    // names such as "group" and "clip".
                    indexed.Kind = object->GetName().GetText();
                    // The index goes one level deep. A child of a child is not in it, so no path
                    // or mini-game need can resolve to one.
                    for (const auto& child : object->GetChildren())
                        indexed.Children.emplace(CQuestXml::Text(*child, "id"), child->GetName().GetText());
                }
            }
        }
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(level)) {
            const std::string where = levelName + ", scene \"" + CQuestXml::Text(*scene, "id") + "\"";
            Attribute(where, *scene, "id");
            Guid(scenes, where, *scene, CQuestXml::Text(*scene, "guid"));
            if (!m_Xml.FindContent(CQuestXml::Text(*scene, "guid")))
                Report(*scene, where + ": no scene_content with guid \"" + CQuestXml::Text(*scene, "guid") + "\"");
            if (const CSettingsGroup* objects = m_Xml.FindContentPart(*scene, "objects")) {
                // Made anew for each scene, so objects in different scenes may share a packed guid
                // without a warning.
                SGuidScope objectGuids;
                for (const auto& object : objects->GetChildren())
                    Object(where, *object, objectGuids);
            }
            // Must be set before Scripts, whose checks resolve names without a scene part against
            // this scene.
            m_Scene = CQuestXml::Text(*scene, "id");
            if (const CSettingsGroup* scripts = m_Xml.FindContentPart(*scene, "scripts"))
                Scripts(where, *scripts, blocks, blockTexts, inputs);
        }
        for (const auto& [where, input] : inputs) {
            const std::string text = CQuestXml::Text(*input, "guid");
            // An exact text is looked for first, then the packed value. An input that differs from
            // a block's guid just in the dropped characters still counts as naming it.
            if (!blockTexts.count(text) && !HasPacked(blocks, text))
                Report(*input, where + ": input \"" + text + "\" names no block of the level");
        }
    }

    static bool HasPacked(const SGuidScope& scope, const std::string& text)
    {
        return scope.Uses.count(qe::PackGuid(text.c_str())) != 0;
    }

    // Calls itself for the children of a group with the same guid scope, so a child's guid is
    // compared with those of the scene's other objects too. The path in the text grows with each
    // step down.
    void Object(const std::string& scene, const CSettingsGroup& element, SGuidScope& guids)
    {
        const std::string where = scene + ", object \"" + CQuestXml::Text(element, "id") + "\"";
        static const char* const kKinds[] = {"group", "area", "image", "clip", "video"};
        bool known = false;
        // The old value is kept in front of the comparison, so one match holds for the rest of the
        // loop.
        for (const char* kind : kKinds)
            known = known || CQuestXml::IsNamed(element, kind);
        if (!known)
            Report(element, where + ": <" + element.GetName().GetText() + "> is no object kind (group, area, image, "
                                "clip, video)");
        for (const char* attribute : {"id", "ctype", "image_id", "clip_id", "video_id", "alpha_video_id"})
            Attribute(where, element, attribute);
        Guid(guids, where, element, CQuestXml::Text(element, "guid"));
        Texture(scene, element);
        if (element.HasAttribute("hint"))
            StringId(where + ": hint", element, CQuestXml::Text(element, "hint"), true);
        // Children are followed for groups alone. Those of other elements are not checked as
        // objects.
        if (CQuestXml::IsNamed(element, "group")) {
            for (const auto& child : element.GetChildren())
                Object(where, *child, guids);
        }
    }

    // An image naming a texture the folder does not declare, each texture once.
    void Texture(const std::string& scene, const CSettingsGroup& element)
    {
        const std::string texture = CQuestXml::Text(element, "image_id");
        // The order matters: the function is tested before it is called, because calling an empty
        // std::function throws, and insert comes last so that the set takes in undeclared textures
        // alone. The set is kept across levels.
        if (!CQuestXml::IsNamed(element, "image") || texture.empty() || !m_Declared.IsImageDeclared ||
            m_Declared.IsImageDeclared(texture.c_str()) || !m_UndeclaredTextures.insert(texture).second)
            return;
        Report(element, scene + ", image \"" + CQuestXml::Text(element, "id") + "\" names the texture \"" + texture +
                            "\", which no texture declaration holds");
    }

    // Gathers the blocks first and then checks them one by one. guids, texts and inputs belong to
    // the level and keep growing from scene to scene, so a guid repeated in another scene is found
    // as well.
    void Scripts(const std::string& scene, const CSettingsGroup& scripts, SGuidScope& guids,
                 std::map<std::string, const CSettingsGroup*>& texts, std::vector<std::pair<std::string, const CSettingsGroup*>>& inputs)
    {
        // Every block element the script dump writes: the direct children of a kind's
        // name and the members in "column" children.
        std::vector<const CSettingsGroup*> blocks;
        for (const auto& child : scripts.GetChildren()) {
            if (IsBlock(*child))
                blocks.push_back(child.get());
            // This runs for every child, whether or not it was taken as a block itself. A child
            // without columns adds nothing here.
            for (const auto& column : child->GetChildren()) {
                if (!CQuestXml::IsNamed(*column, "column"))
                    continue;
                for (const auto& member : column->GetChildren()) {
                    if (IsBlock(*member))
                        blocks.push_back(member.get());
                }
            }
        }
        for (const CSettingsGroup* block : blocks) {
            const std::string where = scene + ", " + block->GetName().GetText() + " \"" +
                                      CQuestXml::Text(*block, "id") + "\"";
            const std::string text = CQuestXml::Text(*block, "guid");
            // The first block keeps the entry, so a third use of a guid is also reported against
            // the first.
            const auto [first, added] = texts.emplace(text, block);
            if (!added)
                m_Found.push_back({true, DescribeQuestPlace(*block) + ": " + where + ": block guid \"" + text +
                                             "\" is used twice in the level (" + DescribeQuestPlace(*first->second) +
                                             " and here): the game finds the first by it, so an input naming it "
                                             "never reaches the second"});
            // A repeat of the first text is silent in Guid, so a plain repeat gives the error
            // above without a second finding about packing.
            Guid(guids, where, *block, text.c_str());
            for (const char* attribute : {"id", "object", "active_object", "scene", "minigame"})
                Attribute(where, *block, attribute);
            BlockTargets(where, *block);
            if (CQuestXml::IsNamed(*block, "minigame_block")) {
                // The guid is added to the place because ids alone may not tell two blocks apart.
                // The whole level index goes along, since a need can name another scene.
                LintMinigameBlock(where + " (guid \"" + text + "\")", *block, m_Scene, m_Scenes, m_Found);
                // A search gets this check on top of the general mini-game check. The lookup finds
                // the picture stored under the same scene id while indexing.
                if (std::strcmp(CQuestXml::Text(*block, "minigame"), "hog") == 0)
                    LintSearchBlock(where, *block, m_Pictures[m_Scene].Search, m_Scenes, m_Closeups,
                                    m_Declared.SearchPanelHeight, m_Found);
            }
            for (const auto& part : block->GetChildren()) {
                const char* name = part->GetName().GetText();
                // The names are tried in order: an exact input list, then "arguments", then any
                // name that contains "commands". A part that fits none of them is ignored.
                if (IsInputList(name)) {
                    for (const auto& input : part->GetChildren())
                        inputs.emplace_back(where + ", " + name, input.get());
                } else if (CQuestXml::IsNamed(*part, "arguments")) {
                    for (const auto& argument : part->GetChildren()) {
                        Attribute(where, *argument, "key");
                        Attribute(where, *argument, "value");
                        SoundArgument(where, *argument);
                    }
                } else if (std::strstr(name, "commands")) {
                    // The active_object of a command list gets a length check here. The block's
                    // own is also resolved, in BlockTargets.
                    Attribute(where, *part, "active_object");
                    for (const auto& command : part->GetChildren())
                        Command(where, *command);
                }
            }
        }
    }

    // A top-level object of the scene (what a click reaches the scripts with).
    bool HasObject(const std::string& scene, const std::string& name) const
    {
        const auto found = m_Scenes.find(scene);
        return found != m_Scenes.end() && found->second.count(name) != 0;
    }

    // "[scene/]object[.child]" as the built-in commands resolve it.
    bool ResolvesPath(const std::string& path) const
    {
        std::string scene = m_Scene;
        std::string rest = path;
        const size_t slash = path.find('/');
        if (slash != std::string::npos) {
            scene = path.substr(0, slash);
            rest = path.substr(slash + 1);
        }
        const auto found = m_Scenes.find(scene);
        // An unknown scene makes the whole path fail, and nothing falls back to the current scene.
        if (found == m_Scenes.end())
            return false;
        const size_t dot = rest.find('.');
        if (dot == std::string::npos)
            return found->second.count(rest) != 0;
        const auto parent = found->second.find(rest.substr(0, dot));
        return parent != found->second.end() && parent->second.Children.count(rest.substr(dot + 1)) != 0;
    }

    // Checks the names a block refers to. The object it is clicked by must be top-level in the
    // current scene, while active_object may lie in any scene of the level.
    void BlockTargets(const std::string& where, const CSettingsGroup& block)
    {
        const bool clicked = CQuestXml::IsNamed(block, "action_block") ||
                             CQuestXml::IsNamed(block, "environment_block") ||
                             CQuestXml::IsNamed(block, "scene_block");
        const std::string object = CQuestXml::Text(block, "object");
        if (clicked && !HasObject(m_Scene, object))
            Report(block, where + ": object \"" + object + "\" is no top-level object of the scene, so no click "
                              "reaches the block");
        // The next branch is reached by a scene_block just when its scene exists, so the [] on
        // m_Pictures there finds an entry and adds none.
        if (CQuestXml::IsNamed(block, "scene_block") && !m_Scenes.count(CQuestXml::Text(block, "scene")))
            Report(block, where + ": scene \"" + CQuestXml::Text(block, "scene") + "\" is no scene of the level");
        else if (CQuestXml::IsNamed(block, "scene_block") && !m_Pictures[CQuestXml::Text(block, "scene")].Closeup &&
                 HasObject(m_Scene, object) && qe::scripts::FindDoorDirection(object.c_str()) < 0)
            Report(block, where + ": door \"" + object + "\" ends in no direction (\"_l\", \"_r\", \"_u\", \"_d\", "
                              "\"_lu\", \"_ld\", \"_ru\", \"_rd\" or \"_hog\"), so the pointer over it shows an error");
        const std::string active = CQuestXml::Text(block, "active_object");
        // The scene part is required here, though ResolvesPath could do without it: "box" is
        // reported even when the current scene has such an object, and "hall/box" is looked up. An
        // empty value is not checked.
        if (CQuestXml::IsNamed(block, "action_block") && !active.empty() &&
            (active.find('/') == std::string::npos || !ResolvesPath(active)))
            Report(block, where + ": active_object \"" + active + "\" names no object of the level");
    }

    void Command(const std::string& where, const CSettingsGroup& command)
    {
        Name(command, where, "command", command.GetName().GetText());
        // These two hold other commands instead of arguments. Their children are checked as
        // commands to any depth, and their own attributes are not looked at.
        if (CQuestXml::IsNamed(command, "parallel") || CQuestXml::IsNamed(command, "sequence")) {
            for (const auto& child : command.GetChildren())
                Command(where, *child);
            return;
        }
        CommandArguments(where, command);
        const std::string at = where + ", " + command.GetName().GetText();
        // Names and values are both measured, since either one can be longer than a name holds.
        for (const auto& attribute : command.GetAttributes()) {
            Name(command, at, "argument", attribute.Name.GetText());
            Name(command, at, "argument", attribute.Value.GetText());
        }
        // Takes the same first attribute that QuestCommandArguments takes as a value, so the
        // lengths checked are those of the arguments in use. A child without attributes has no
        // front and must be skipped.
        for (const auto& child : command.GetChildren()) {
            if (!child->GetAttributes().empty()) {
                Name(*child, at, "argument", child->GetAttributes().front().Name.GetText());
                Name(*child, at, "argument", child->GetAttributes().front().Value.GetText());
            }
        }
    }

    // Checks declared names first, then the order of attributes, then the command's name and
    // argument count, and last the single values. An unknown command or a wrong count ends the
    // check early.
    void CommandArguments(const std::string& where, const CSettingsGroup& command)
    {
        const std::string name = command.GetName().GetText();
        const std::string at = where + ", <" + name + ">";
        const std::vector<std::string> values = QuestCommandArguments(command);
        // Comes before the early returns because it also covers game commands such as "say" and
        // "add_note", which leave at the builtin test below.
        DeclaredArguments(at, command, name, values);
        // One attribute has no order to lose, so the warning starts at two.
        if (command.GetAttributes().size() >= 2)
            Report(command, at + ": its arguments come from attributes taken in name order; give them as <p v=\"..\"/> "
                        "children in order");
        const SBuiltin* builtin = nullptr;
        for (const SBuiltin& b : kBuiltins) {
            if (name == b.Name)
                builtin = &b;
        }
        // For a game command the name is all that is checked from here on, as the table of counts
        // covers the engine's own commands.
        if (!builtin) {
            bool known = false;
            for (const char* game : kGameCommands)
                known = known || name == game;
            if (!known)
                Report(command, at + ": no command of that name is registered by the engine or the game");
            return;
        }
        // The return below protects the reads of values[0] that follow. For example, "hide"
        // without arguments gives "takes 1 or 2 arguments, not 0", and "sleep" with two gives
        // "takes 1 arguments, not 2".
        if (values.size() < builtin->Fewest || values.size() > builtin->Most) {
            Report(command, at + ": takes " + std::to_string(builtin->Fewest) +
                   (builtin->Most > builtin->Fewest ? " or " + std::to_string(builtin->Most) : std::string()) +
                   " arguments, not " + std::to_string(values.size()) + "; it would do nothing");
            return;
        }
        // An argument that was not given is passed over, so optional ones can be tested without a
        // check at the call. The index counts from 0 and the message from 1.
        const auto number = [&](size_t index, bool integer) {
            if (index < values.size() && !IsNumber(values[index], integer))
                Report(command, at + ": argument " + std::to_string(index + 1) + " \"" + values[index] + "\" is not " +
                       (integer ? "an integer" : "a number"));
        };
        if (name == "hide" || name == "show" || name == "play_animation") {
            if (!ResolvesPath(values[0]))
                Report(command, at + ": \"" + values[0] + "\" names no object");
            number(1, false);
        } else if (name == "stop_video") {
            // Unlike the commands above, stop_video takes a plain top-level name of the current
            // scene, so a path with a scene or a child does not resolve.
            if (!HasObject(m_Scene, values[0]))
                Report(command, at + ": \"" + values[0] + "\" is no object of the scene");
        } else if (name == "sleep") {
            // With two arguments the first must be an integer and the last is the sound. With one,
            // that argument is the sound and there is no number to check.
            number(0, false);
        } else if (name == "play_sound" && values.size() == 2) {
            number(0, true);
        }
    }

    // What the command names that the folder must declare: a note clip, a sound, a text.
    void DeclaredArguments(const std::string& at, const CSettingsGroup& command, const std::string& name,
                           const std::vector<std::string>& values)
    {
        // Keeps values[0] and values.back() valid, since this runs before the argument count is
        // checked.
        if (values.empty())
            return;
        if (name == "add_note" && m_Declared.Clips && !m_Declared.Clips->count(values[0]))
            Report(command, at + ": note clip \"" + values[0] + "\" is declared by no clip, so its page is blank");
        else if (name == "play_sound")
            Sound(at, command, values.back());
        else if (name == "play_music")
            for (const std::string& music : kt::sound::SplitMusicIds(values[0].c_str()))
                Sound(at, command, music);
        else if (name == "say")
            StringId(at, command, values[0], false);
    }

    // A mini-game argument whose key ends in "_sound" names a sound to play.
    void SoundArgument(const std::string& where, const CSettingsGroup& argument)
    {
        const std::string key = CQuestXml::Text(argument, "key");
        const std::string value = CQuestXml::Text(argument, "value");
        const std::string suffix = "_sound";
        // A key must be longer than the suffix, which also keeps the subtraction from wrapping
        // below zero. "win_sound" has 9 characters and is compared from position 9 - 6 = 3.
        // "_sound" alone does not count.
        if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            !value.empty())
            Sound(where + ", argument \"" + key + "\"", argument, value);
    }

    void Sound(const std::string& at, const CSettingsGroup& element, const std::string& sound)
    {
        // Without a list of declared sounds the test is skipped, so a quest made alone gets no
        // warning for its sounds.
        if (m_Declared.Sounds && !m_Declared.Sounds->count(sound))
            Report(element, at + ": sound \"" + sound + "\" is declared in no sounds.xml, so nothing is heard");
    }

    // A text id of the string table. A hint that is no number is no text id (the game
    // shows no label for it), so for hints only numbers are checked.
    void StringId(const std::string& at, const CSettingsGroup& element, const std::string& text, bool numbersOnly)
    {
        if (!m_Declared.Strings)
            return;
        // The range is that of int, so the cast for the lookup in Ids below cannot change the
        // value.
        const core::SWholeNumber id = core::ParseWholeNumber(text, INT_MIN, INT_MAX);
        if (!id.IsWhole()) {
            if (!numbersOnly)
                Report(element, at + ": \"" + text + "\" is no text id");
            return;
        }
        // Zero is let through without a lookup, for hints and said texts alike.
        if (id.Value == 0)
            return;
        std::vector<const STextIds*> lacking;
        for (const STextIds& copy : *m_Declared.Strings) {
            if (!copy.Ids.count(static_cast<int>(id.Value)))
                lacking.push_back(&copy);
        }
        const std::string notFound = "\"! string " + text + " is not found !\"";
        // When every copy lacks the text, one finding stands for all of them. With three copies,
        // three lacking give one finding, while one or two lacking give a finding for each file.
        if (lacking.size() == m_Declared.Strings->size()) {
            Report(element, at + ": text " + text + " is in no strings.xml, so the player reads " + notFound);
            return;
        }
        // Each language's copy is read whole in place of properties/strings.xml.
        for (const STextIds* copy : lacking)
            Report(element, at + ": text " + text + " is not in " + copy->File + ", so a player " +
                                (copy->Language.empty() ? "of a language without a copy"
                                                        : "whose language is " + copy->Language) +
                                " reads " + notFound);
    }

    // Compares with the script dump's own list of block names, so a kind added to that list is
    // picked up here too.
    static bool IsBlock(const CSettingsGroup& element)
    {
        for (const char* name : qe::scripts::kBlockElementNames) {
            if (CQuestXml::IsNamed(element, name))
                return true;
        }
        return false;
    }

    static bool IsInputList(const char* name)
    {
        for (const char* list : {"condition_inputs", "unblock_inputs", "block_inputs", "loop_blocks", "inputs"}) {
            if (std::strcmp(name, list) == 0)
                return true;
        }
        return false;
    }

    // A reference, as findings and indexes keep pointers to elements of this document while the
    // pass runs.
    const CSettingsGroup& m_Document;
    CQuestXml m_Xml;
    const SDeclaredNames& m_Declared;
    const qe::CQuestStructure* m_Image;
    // Not cleared between levels, so a texture used in many of them is told once for the whole
    // quest.
    std::set<std::string> m_UndeclaredTextures; // told once each
    std::set<std::string> m_Closeups;           // of the level being checked
    // Shared by all checks, including those in other files that append to it, so the order of the
    // calls is the order of the findings.
    std::vector<SQuestFinding> m_Found;
    // Per scene of the level being checked: its picture and whether it is a close-up.
    struct SScenePicture {
        // Its Objects is set from FindContentPart and so follows whether the scene has content
        // with an "objects" part.
        SSearchScene Search;
        bool Closeup = false;
    };
    // Filled in the same loop as m_Scenes and under the same ids, so a scene found in one is also
    // in the other.
    std::map<std::string, SScenePicture> m_Pictures;
    // Per scene of the level being checked: top-level objects and their children.
    SLevelIndex m_Scenes;
    // Set by Level before each call of Scripts. HasObject and ResolvesPath use it for names
    // without a scene.
    std::string m_Scene; // the scene whose scripts are being checked
};

} // namespace

std::vector<std::string> QuestCommandArguments(const CSettingsGroup& command)
{
    std::vector<std::string> values;
    for (const auto& attribute : command.GetAttributes())
        values.push_back(attribute.Value.GetText());
    for (const auto& child : command.GetChildren()) {
        // A child without attributes adds no value and leaves no gap: with the children "a", one
        // without attributes and "b", the result is two values and "b" is the second.
        if (!child->GetAttributes().empty())
            values.push_back(child->GetAttributes().front().Value.GetText());
    }
    return values;
}

std::string DescribeQuestPlace(const CSettingsGroup& element)
{
    const std::string source = element.DescribeSource();
    // The fallback keeps a finding from starting with an empty place when an element does not know
    // its source.
    return source.empty() ? std::string(qe::kQuestXmlFile) : source;
}

std::vector<SQuestFinding> LintQuestXml(const CSettingsGroup& document, const SDeclaredNames& declared,
                                        const qe::CQuestStructure* image)
{
    // The checker lives for this one expression, so the references it keeps to the arguments, the
    // default one included, stay valid throughout the run.
    return CQuestLint(document, declared, image).Run();
}

} // namespace kt::tools
