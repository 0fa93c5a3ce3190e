#include "tools/quest/TextCopies.h"

#include "core/fs/MappedFile.h"
#include "core/fs/PackFormat.h"
#include "core/settings/SettingsGroup.h"
#include "core/text/Format.h"
#include "core/text/Utf.h"
#include "core/text/WholeNumber.h"
#include "core/xml/XmlDamage.h"
#include "game/play/TextFonts.h"
#include "graphics/text/FontBlock.h"
#include "graphics/text/FontProperties.h"
#include "platform/fs/DiskPath.h"
#include "qe/dump/QuestXml.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace kt::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStringsFile = "properties/strings.xml";
constexpr const char* kFontsFile = "properties/fonts.xml";
constexpr const char* kTemplatesFile = "properties/guitemplates.xml";

std::string CopyPath(const std::string& language, const std::string& file)
{
    return std::string(core::kLanguageFolder) + "/" + language + "/" + file;
}

// The folder's files are read by their exact paths (as the game finds a disk file), never
// through the file system, which would read the maker's own language's copy in their place.
bool Exists(const std::string& file)
{
    std::string found;
    return platform::FindExistingPath(file, found);
}

// The file the game reads for a language: the language's copy when the folder holds one.
std::string PathFor(const std::string& language, const std::string& file)
{
    if (!language.empty() && Exists(CopyPath(language, file)))
        return CopyPath(language, file);
    return file;
}

// The whole file; false with a finding naming what is not checked when it cannot be read.
bool ReadWhole(const std::string& file, const char* unchecked, std::string& text, std::vector<SQuestFinding>& findings)
{
    uint32_t size = 0;
    std::string problem;
    const uint8_t* bytes = core::MapFileA(file.c_str(), &size, &problem);
    if (!bytes) {
        findings.push_back({false, file + " " + (problem.empty() ? "is missing" : core::DescribeMapProblem(problem)) +
                                       ", so " + unchecked + " not checked"});
        return false;
    }
    text.assign(reinterpret_cast<const char*>(bytes), size);
    core::UnmapFile(bytes);
    return true;
}

bool ReadCopy(STextCopy& copy, std::vector<SQuestFinding>& findings)
{
    std::string xml;
    if (!ReadWhole(copy.File, "its texts are", xml, findings))
        return false;
    bool parsed = false;
    int open = 0;
    copy.Texts = core::ReadStringTexts(xml.data(), uint32_t(xml.size()), parsed, &open);
    if (!parsed) {
        findings.push_back({false, copy.File + " " + core::DescribeUnreadableXml(xml.data(), uint32_t(xml.size())) +
                                       ", so its texts are not checked"});
        return false;
    }
    // What lies after the damage is missing in the game too.
    if (open > 0)
        findings.push_back({false, core::DescribeXmlDamage(copy.File, xml.data(), uint32_t(xml.size()), open)});
    return true;
}

// The codes of one font file as the game reads it for a language.
struct SFontCodes {
    std::string File; // the file read: the properties file, its language copy or its dump
    std::set<uint16_t> Codes;
};

bool ReadDumpCodes(const std::string& text, SFontCodes& font)
{
    std::vector<uint32_t> aligned((text.size() + 3) / 4);
    std::memcpy(aligned.data(), text.data(), text.size());
    std::string problem;
    if (!graphics::CheckFontBlock(aligned.data(), uint32_t(text.size()), problem))
        return false;
    const auto* header = reinterpret_cast<const graphics::SFontBlockHeader*>(aligned.data());
    const auto* glyphs = reinterpret_cast<const graphics::SFontGlyph*>(header + 1);
    for (int32_t i = 0; i < header->GlyphCount; ++i)
        font.Codes.insert(glyphs[i].Code);
    return true;
}

// False when the font cannot be read: the game and the texture tool tell that.
bool ReadFontCodes(const std::string& language, const std::string& file, SFontCodes& font)
{
    std::vector<SQuestFinding> unread;
    const std::string properties = PathFor(language, file);
    const std::string dump = PathFor(language, file + ".bindump");
    // As the game: the dump, unless the language has its own properties file.
    font.File = properties == file && Exists(dump) ? dump : properties;
    std::string text;
    if (!Exists(font.File) || !ReadWhole(font.File, "", text, unread))
        return false;
    if (font.File == dump)
        return ReadDumpCodes(text, font);
    graphics::CFontProperties parsed;
    graphics::ParseFontProperties(text.data(), uint32_t(text.size()), parsed, font.File.c_str());
    for (const auto& glyph : parsed.Glyphs)
        font.Codes.insert(glyph.first);
    // The game gives every font its space, from the Space metric.
    font.Codes.insert(u' ');
    return true;
}

// The file of each font id the declarations hold.
void CollectFontFiles(const core::CSettingsGroup& group, std::map<std::string, std::string>& files)
{
    for (const auto& child : group.GetChildren()) {
        if (qe::CQuestXml::IsNamed(*child, "font") && child->HasAttribute("file"))
            files.emplace(qe::CQuestXml::Text(*child, "id"), qe::CQuestXml::Text(*child, "file"));
        CollectFontFiles(*child, files);
    }
}

// The XML file the game reads for a language; false, with nothing said, when it is missing
// or damaged (the game and the other checks tell that).
bool ReadXml(const std::string& language, const char* file, core::CSettingsGroup& xml,
             std::vector<SQuestFinding>& findings, const char* unchecked)
{
    const std::string path = PathFor(language, file);
    std::string text;
    if (!Exists(path) || !ReadWhole(path, unchecked, text, findings))
        return false;
    if (!xml.ParseXml(text.data(), uint32_t(text.size()), nullptr, path.c_str())) {
        findings.push_back({false, path + " " + core::DescribeUnreadableXml(text.data(), uint32_t(text.size())) +
                                       ", so " + unchecked + " not checked"});
        return false;
    }
    return true;
}

// The declared fonts by their ids, each file read once, as the language reads them.
struct SDeclaredFonts {
    std::map<std::string, std::string> Files; // id -> file
    std::map<std::string, SFontCodes> Codes;  // file -> its codes, for the files that can be read
};

SDeclaredFonts LoadFonts(const std::string& language, std::vector<SQuestFinding>& findings)
{
    SDeclaredFonts fonts;
    core::CSettingsGroup declarations;
    if (!ReadXml(language, kFontsFile, declarations, findings, "the letters of its fonts are"))
        return fonts;
    CollectFontFiles(declarations, fonts.Files);
    for (const auto& [id, file] : fonts.Files) {
        SFontCodes font;
        if (!fonts.Codes.count(file) && ReadFontCodes(language, file, font))
            fonts.Codes.emplace(file, std::move(font));
    }
    return fonts;
}

// Which fonts draw which texts: the game's own screens and the GUI's templates (whose
// labels the game fills with any text) may draw any; a "show_text" command's font draws
// the text it names. A declared font none of them names draws no text.
struct SDrawingFonts {
    std::set<std::string> Any;
    std::map<int, std::set<std::string>> ByText;
};

void CollectTemplateFonts(const core::CSettingsGroup& group, std::set<std::string>& fonts)
{
    for (const auto& child : group.GetChildren()) {
        if (child->HasAttribute("font"))
            fonts.insert(qe::CQuestXml::Text(*child, "font"));
        CollectTemplateFonts(*child, fonts);
    }
}

void CollectShownTexts(const core::CSettingsGroup& group, std::map<int, std::set<std::string>>& byText)
{
    for (const auto& child : group.GetChildren()) {
        if (qe::CQuestXml::IsNamed(*child, "show_text")) {
            // colour, font, rectangle, text id
            const std::vector<std::string> arguments = QuestCommandArguments(*child);
            const core::SWholeNumber id =
                core::ParseWholeNumber(arguments.size() == 4 ? arguments[3] : std::string(), INT32_MIN, INT32_MAX);
            if (id.IsWhole())
                byText[int(id.Value)].insert(arguments[1]);
        }
        CollectShownTexts(*child, byText);
    }
}

SDrawingFonts FindDrawingFonts(const std::string& language, const core::CSettingsGroup& quest,
                               std::vector<SQuestFinding>& findings)
{
    SDrawingFonts drawing;
    drawing.Any.insert(std::begin(game::kScreenTextFonts), std::end(game::kScreenTextFonts));
    core::CSettingsGroup templates;
    if (ReadXml(language, kTemplatesFile, templates, findings, "the fonts of its templates are"))
        CollectTemplateFonts(templates, drawing.Any);
    CollectShownTexts(quest, drawing.ByText);
    return drawing;
}

std::string JoinWords(const std::vector<std::string>& words)
{
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    return joined;
}

// A language copy is read whole in place of properties/strings.xml: a text it lacks
// shows as not found.
void LintWholeCopy(const STextCopy& base, const STextCopy& copy, std::vector<SQuestFinding>& findings)
{
    std::set<int> ids;
    for (const core::SStringText& text : copy.Texts)
        ids.insert(text.Id);
    std::vector<std::string> lacking;
    for (const core::SStringText& text : base.Texts) {
        if (!ids.count(text.Id) && std::find(lacking.begin(), lacking.end(), std::to_string(text.Id)) == lacking.end())
            lacking.push_back(std::to_string(text.Id));
    }
    if (lacking.empty())
        return;
    constexpr size_t kNamed = 10;
    const size_t count = lacking.size();
    if (count > kNamed) {
        lacking.resize(kNamed);
        lacking.push_back("others");
    }
    findings.push_back({false, copy.File + ": lacks " + std::to_string(count) + " text" + (count > 1 ? "s" : "") +
                                   " of " + base.File + " (" + JoinWords(lacking) + "); it is read whole in its "
                                   "place, so a player whose language is " + copy.Language + " reads \"! string N "
                                   "is not found !\" there"});
}

void LintGlyphs(const STextCopy& copy, const SDeclaredFonts& declared, const SDrawingFonts& drawing,
                std::vector<SQuestFinding>& findings)
{
    for (const core::SStringText& text : copy.Texts) {
        // The files of the declared fonts that draw this text, each once.
        std::set<std::string> ids = drawing.Any;
        if (const auto shown = drawing.ByText.find(text.Id); shown != drawing.ByText.end())
            ids.insert(shown->second.begin(), shown->second.end());
        std::vector<const SFontCodes*> fonts;
        for (const std::string& id : ids) {
            const auto file = declared.Files.find(id);
            const auto codes = file == declared.Files.end() ? declared.Codes.end() : declared.Codes.find(file->second);
            if (codes != declared.Codes.end() && std::find(fonts.begin(), fonts.end(), &codes->second) == fonts.end())
                fonts.push_back(&codes->second);
        }
        std::set<char16_t> told;
        for (const char16_t c : text.Text) {
            if (c < 0x20 || !told.insert(c).second)
                continue;
            std::vector<std::string> lacking;
            for (const SFontCodes* font : fonts) {
                if (!font->Codes.count(c))
                    lacking.push_back(font->File);
            }
            if (lacking.empty())
                continue;
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            const std::string letter = surrogate ? std::string() : core::WideToUtf8(std::u16string(1, c));
            findings.push_back(
                {false, copy.File + ":" + std::to_string(text.Line) + ": text " + std::to_string(text.Id) +
                            " holds \"" + letter + "\" (" + core::FormatString("U+%04X", unsigned(c)) + "), which " +
                            JoinWords(lacking) + (lacking.size() > 1 ? " lack" : " lacks") +
                            ", so the game leaves it out where " + (lacking.size() > 1 ? "they draw" : "it draws") +
                            " the text: make " + (lacking.size() > 1 ? "them" : "it") +
                            " again with ktfontgen --extra-chars \"" + letter + "\""});
        }
    }
}

} // namespace

std::vector<STextCopy> LoadTextCopies(std::vector<SQuestFinding>& findings)
{
    std::vector<STextCopy> copies;
    if (!Exists(kStringsFile))
        return copies;
    std::vector<std::string> languages;
    std::error_code error;
    for (fs::directory_iterator entry(core::kLanguageFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string language = entry->path().filename().string();
        if (Exists(CopyPath(language, kStringsFile)))
            languages.push_back(language);
    }
    std::sort(languages.begin(), languages.end());
    languages.insert(languages.begin(), std::string());
    for (const std::string& language : languages) {
        STextCopy copy{language, language.empty() ? kStringsFile : CopyPath(language, kStringsFile), {}};
        if (ReadCopy(copy, findings))
            copies.push_back(std::move(copy));
    }
    // The base is what every copy is compared with: without it nothing is checked.
    if (!copies.empty() && !copies.front().Language.empty())
        copies.clear();
    return copies;
}

std::vector<STextIds> TextIdsOf(const std::vector<STextCopy>& copies)
{
    std::vector<STextIds> ids;
    for (const STextCopy& copy : copies) {
        STextIds copyIds{copy.Language, copy.File, {}};
        for (const core::SStringText& text : copy.Texts)
            copyIds.Ids.insert(text.Id);
        ids.push_back(std::move(copyIds));
    }
    return ids;
}

void LintTextCopies(const std::vector<STextCopy>& copies, const core::CSettingsGroup& quest,
                    std::vector<SQuestFinding>& findings)
{
    for (const STextCopy& copy : copies) {
        if (!copy.Language.empty())
            LintWholeCopy(copies.front(), copy, findings);
        const SDeclaredFonts declared = LoadFonts(copy.Language, findings);
        LintGlyphs(copy, declared, FindDrawingFonts(copy.Language, quest, findings), findings);
    }
}

} // namespace kt::tools
