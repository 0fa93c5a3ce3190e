#include "tools/quest/QuestLint.h"

#include "qe/Guid.h"
#include "qe/QuestXml.h"
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstring>
#include <map>
#include <set>

namespace kt::tools {
namespace {

using core::CSettingsGroup;
using qe::CQuestXml;

constexpr size_t kMaxName = 87;

class CQuestLint {
public:
    explicit CQuestLint(const CSettingsGroup& document) : m_Xml(document) {}

    std::vector<std::string> Run()
    {
        for (const CSettingsGroup* level : m_Xml.GetLevels())
            Level(*level);
        return std::move(m_Found);
    }

private:
    void Report(const std::string& text) { m_Found.push_back(text); }

    void Name(const char* where, const char* what, const char* text)
    {
        if (std::strlen(text) > kMaxName)
            Report(std::string(where) + ": " + what + " \"" + std::string(text).substr(0, 40) + "...\" is longer than " +
                   std::to_string(kMaxName) + " bytes and will be cut");
    }

    void Attribute(const std::string& where, const CSettingsGroup& element, const char* attribute)
    {
        if (element.HasAttribute(attribute))
            Name(where.c_str(), attribute, CQuestXml::Text(element, attribute));
    }

    // Guid texts of one scope: a text seen before is fine here, a different text with
    // the same packed value is not.
    struct SGuidScope {
        std::map<uint64_t, std::string> Texts;
    };
    void Guid(SGuidScope& scope, const std::string& where, const char* text)
    {
        const uint64_t guid = qe::PackGuid(text);
        const auto [it, added] = scope.Texts.emplace(guid, text);
        if (!added && it->second != text)
            Report(where + ": guid \"" + text + "\" packs like \"" + it->second + "\"");
    }

    void Level(const CSettingsGroup& level)
    {
        const std::string levelName = std::string("level \"") + CQuestXml::Text(level, "id") + "\"";
        Attribute(levelName, level, "id");
        SGuidScope scenes;
        SGuidScope blocks;
        std::set<std::string> blockTexts;
        std::vector<std::pair<std::string, std::string>> inputs; // where, guid text
        bool start = false;
        for (const CSettingsGroup* scene : CQuestXml::GetScenes(level)) {
            const std::string where = levelName + ", scene \"" + CQuestXml::Text(*scene, "id") + "\"";
            Attribute(where, *scene, "id");
            Guid(scenes, where, CQuestXml::Text(*scene, "guid"));
            start = start || (scene->GetInt("flags") & 1);
            if (!m_Xml.FindContent(CQuestXml::Text(*scene, "guid")))
                Report(where + ": no scene_content with guid \"" + CQuestXml::Text(*scene, "guid") + "\"");
            if (const CSettingsGroup* objects = m_Xml.FindContentPart(*scene, "objects")) {
                SGuidScope objectGuids;
                for (const auto& object : objects->GetChildren())
                    Object(where, *object, objectGuids);
            }
            if (const CSettingsGroup* scripts = m_Xml.FindContentPart(*scene, "scripts"))
                Scripts(where, *scripts, blocks, blockTexts, inputs);
        }
        if (!start)
            Report(levelName + ": no scene has flag 1 (start scene)");
        for (const auto& [where, text] : inputs) {
            if (!blockTexts.count(text) && !HasPacked(blocks, text))
                Report(where + ": input \"" + text + "\" names no block of the level");
        }
    }

    static bool HasPacked(const SGuidScope& scope, const std::string& text)
    {
        return scope.Texts.count(qe::PackGuid(text.c_str())) != 0;
    }

    void Object(const std::string& scene, const CSettingsGroup& element, SGuidScope& guids)
    {
        const std::string where = scene + ", object \"" + CQuestXml::Text(element, "id") + "\"";
        static const char* const kKinds[] = {"group", "area", "image", "clip", "video"};
        bool known = false;
        for (const char* kind : kKinds)
            known = known || CQuestXml::IsNamed(element, kind);
        if (!known)
            Report(where + ": <" + element.GetName().GetText() + "> is no object kind (group, area, image, clip, "
                   "video)");
        for (const char* attribute : {"id", "ctype", "image_id", "clip_id", "video_id", "alpha_video_id"})
            Attribute(where, element, attribute);
        Guid(guids, where, CQuestXml::Text(element, "guid"));
        if (CQuestXml::IsNamed(element, "group")) {
            for (const auto& child : element.GetChildren())
                Object(where, *child, guids);
        }
    }

    void Scripts(const std::string& scene, const CSettingsGroup& scripts, SGuidScope& guids,
                 std::set<std::string>& texts, std::vector<std::pair<std::string, std::string>>& inputs)
    {
        // Every block element the script dump writes: the direct children of a kind's
        // name and the members in "column" children.
        std::vector<const CSettingsGroup*> blocks;
        for (const auto& child : scripts.GetChildren()) {
            if (IsBlock(*child))
                blocks.push_back(child.get());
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
            if (!texts.insert(text).second)
                Report(where + ": block guid \"" + text + "\" is used twice in the level");
            Guid(guids, where, text.c_str());
            for (const char* attribute : {"id", "object", "active_object", "scene", "minigame"})
                Attribute(where, *block, attribute);
            for (const auto& part : block->GetChildren()) {
                const char* name = part->GetName().GetText();
                if (IsInputList(name)) {
                    for (const auto& input : part->GetChildren())
                        inputs.emplace_back(where + ", " + name, CQuestXml::Text(*input, "guid"));
                } else if (CQuestXml::IsNamed(*part, "arguments")) {
                    for (const auto& argument : part->GetChildren()) {
                        Attribute(where, *argument, "key");
                        Attribute(where, *argument, "value");
                    }
                } else if (std::strstr(name, "commands")) {
                    Attribute(where, *part, "active_object");
                    for (const auto& command : part->GetChildren())
                        Command(where, *command);
                }
            }
        }
    }

    void Command(const std::string& where, const CSettingsGroup& command)
    {
        Name(where.c_str(), "command", command.GetName().GetText());
        if (CQuestXml::IsNamed(command, "parallel") || CQuestXml::IsNamed(command, "sequence")) {
            for (const auto& child : command.GetChildren())
                Command(where, *child);
            return;
        }
        const std::string at = where + ", " + command.GetName().GetText();
        for (const auto& attribute : command.GetAttributes()) {
            Name(at.c_str(), "argument", attribute.Name.GetText());
            Name(at.c_str(), "argument", attribute.Value.GetText());
        }
        for (const auto& child : command.GetChildren()) {
            if (!child->GetAttributes().empty()) {
                Name(at.c_str(), "argument", child->GetAttributes().front().Name.GetText());
                Name(at.c_str(), "argument", child->GetAttributes().front().Value.GetText());
            }
        }
    }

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

    CQuestXml m_Xml;
    std::vector<std::string> m_Found;
};

} // namespace

std::vector<std::string> LintQuestXml(const CSettingsGroup& document)
{
    return CQuestLint(document).Run();
}

} // namespace kt::tools
