#pragma once
#include "core/decl/BinDump.h"

#include <string>

namespace qe {

// Keeps a dump read from a file only when its magic is right and its check passes;
// bytes that are not 4-aligned (inside a pack) are copied first, since records are read
// in place. False with what is wrong in problem; the dump is left for the caller to
// report and release.
bool TakeCheckedImage(kt::core::CBinDump& dump, const char* letters, uint8_t version,
                      bool (*check)(const kt::core::CByteReader&, std::string&), std::string& problem);

// Writes the dump whole through the atomic file helper; false with a log line.
bool WriteDumpFile(const char* path, const kt::core::CBinDump& dump);

} // namespace qe
