#pragma once
#include "core/io/ByteReader.h"
#include "core/settings/SettingsGroup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe::scripts {

// The script image built from the quest XML loaded into document (the header alone when
// it has no "Structure"). What the image cannot hold is left out with a log line: a
// command with more arguments than a record holds, a block whose 16-bit counts or
// offsets would wrap.
std::vector<uint8_t> BuildScriptImage(const kt::core::CSettingsGroup& document);

// The check run once before an image is read in place: every level, section, block
// record, input list, argument, command list and command tree lies inside its parent
// and the image, counts agree with the records, and names are well formed. False with
// what is wrong in problem.
bool CheckScriptImage(const kt::core::CByteReader& image, std::string& problem);

} // namespace qe::scripts
