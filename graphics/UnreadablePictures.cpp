#include "graphics/UnreadablePictures.h"

#include "core/diag/UnreadableFiles.h"
#include "graphics/Texture.h"

namespace kt::graphics {

bool TellUnreadablePicture(const std::string& file, const std::string& why)
{
    return core::TellUnreadableFile(file, "A picture cannot be shown: " + why + ".");
}

void NoteUnreadablePicture(CTexture& texture, const std::string& why)
{
    texture.SetUnreadable(true);
    TellUnreadablePicture(texture.GetName(), why);
}

} // namespace kt::graphics
