#pragma once
#include <string>

namespace game {

// The window a developer asked to look at alone: "adventure -widget_id ID
// -widget_template T". Both empty when the command line asks for no preview.
struct CPreviewArguments {
    static constexpr size_t kMaxField = 254;

    std::string WindowId;
    std::string Template;
};

// Exactly those four arguments after the program, each field 1 to 254 bytes; anything
// else (more arguments, a longer field) asks for no preview.
CPreviewArguments ParsePreviewArguments(int argc, const char* const* argv);

// The program's arguments, kept once at start-up for IsPreviewMode.
void SetPreviewArguments(int argc, const char* const* argv);
const CPreviewArguments& GetPreviewArguments();
// Both preview fields given.
bool IsPreviewMode();

} // namespace game
