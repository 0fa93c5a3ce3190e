#pragma once
#include <string>

namespace kt::graphics {

class CTexture;

// A picture file that cannot be read is told to the player once per file (through the
// teller of core/diag/UnreadableFiles.h), with the message the texture loader makes.

// "A picture cannot be shown: " and why (the file read and what is wrong with it), told
// the first time the file is named; false when it was told before.
bool TellUnreadablePicture(const std::string& file, const std::string& why);
// The texture's file cannot be read, for the reason why: the texture is marked so (see
// CTexture::IsUnreadable) and the player told.
void NoteUnreadablePicture(CTexture& texture, const std::string& why);

} // namespace kt::graphics
