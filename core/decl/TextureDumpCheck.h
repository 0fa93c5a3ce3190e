#pragma once
#include "core/io/ByteReader.h"

#include <string>

namespace kt::core {

// The whole-dump checks run before a texture or texture-alpha dump is used in place:
// every count, offset and name the readers follow lies inside the dump and points at a
// record of the right kind. False with what is wrong in problem.
bool CheckTextureDump(const CByteReader& dump, std::string& problem);
bool CheckTextureAlphaDump(const CByteReader& dump, std::string& problem);

} // namespace kt::core
