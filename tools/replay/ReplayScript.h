#pragma once
#include "gui/input/ReplayFile.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace kt::tools {

// The readable form of a "replay" file, one record a line ("#" starts a comment):
//   <ms> move <x> <y> [mods]          <ms> down|up <x> <y> left|right|middle [mods]
//   <ms> double <x> <y> [mods]        <ms> wheel <x> <y> <notches> [mods]
//   <ms> keydown|keyup <key> [mods] [data <n>]
//   <ms> char <unit or one character> [mods] [data <n>]
//   <ms> raw <kind> <zero> <value> <data> <reserved>   (the five stored fields as they are)
// mods: shift, control, alt. Times never go back.
bool ParseReplayScript(const std::string& text, std::vector<gui::SReplayRecord>& records, std::string& error);
// The lines of the records, which parse back to the same bytes.
std::string FormatReplayScript(const std::vector<gui::SReplayRecord>& records);

// ktreplay write <script> <replay> | ktreplay dump <replay>; the exit status.
int RunReplayTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kt::tools
