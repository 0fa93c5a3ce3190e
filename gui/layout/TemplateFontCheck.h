#pragma once
#include "core/settings/SettingsGroup.h"

#include <functional>
#include <string>
#include <vector>

namespace kt::gui {

// A widget whose template names a font that is not declared shows no text, with no word
// when it is built: each such name is told once, when the fonts are loaded, with the
// templates' file and the template that names it. Answers what was told.
std::vector<std::string> ReportUndeclaredTemplateFonts(const core::CSettingsGroup& templates,
                                                       const std::string& templatesFile,
                                                       const std::function<bool(const char* font)>& isDeclared);

} // namespace kt::gui
