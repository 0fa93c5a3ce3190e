/*
 * Walks the whole templates tree depth first and reports each element whose font the isDeclared
 * callback refuses. A report goes both to the log and into the returned list. One set of element
 * path and font pairs, shared by the whole recursion, keeps repeats out.
 */
#include "gui/layout/TemplateFontCheck.h"

#include "core/diag/Log.h"

#include <set>
#include <utility>

namespace kt::gui {
namespace {

// "<name id="x">", after the elements it lies in.
std::string Describe(const std::string& outer, const core::CSettingsGroup& element)
{
    const std::string id = element.GetValue("id").GetText();
    return (outer.empty() ? "" : outer + " ") + "<" + element.GetName().GetText() +
           (id.empty() ? "" : " id=\"" + id + "\"") + ">";
}

void Collect(const core::CSettingsGroup& group, const std::string& outer, const std::string& file,
             const std::function<bool(const char*)>& isDeclared, std::set<std::pair<std::string, std::string>>& told,
             std::vector<std::string>& said)
{
    for (const core::CSettingsGroupPtr& child : group.GetChildren()) {
        const char* font = child->GetValue("font").GetText();
        const std::string element = Describe(outer, *child);
        // The set comes last in the test, so only undeclared names enter it. Two siblings with the
        // same description and font yield one report, as the second emplace inserts nothing.
        if (font && *font && !isDeclared(font) && told.emplace(element, font).second) {
            said.push_back(file + ": " + element + " names the font \"" + font + "\", which no font declaration holds");
            core::CLog::Instance().Print("gui", core::LogError, "%s", said.back().c_str());
        }
        // Descends whether or not this element was reported, with its description as the prefix.
        Collect(*child, element, file, isDeclared, told, said);
    }
}

} // namespace

std::vector<std::string> ReportUndeclaredTemplateFonts(const core::CSettingsGroup& templates,
                                                       const std::string& templatesFile,
                                                       const std::function<bool(const char* font)>& isDeclared)
{
    std::set<std::pair<std::string, std::string>> told;
    std::vector<std::string> said;
    Collect(templates, "", templatesFile, isDeclared, told, said);
    return said;
}

} // namespace kt::gui
