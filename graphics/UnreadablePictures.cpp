#include "graphics/UnreadablePictures.h"

#include "core/diag/MessageBox.h"
#include "graphics/Texture.h"

#include <mutex>
#include <set>
#include <utility>

namespace kt::graphics {
namespace {

std::mutex g_lock;
PictureProblemTeller g_teller;
std::set<std::string> g_told;

} // namespace

void SetPictureProblemTeller(PictureProblemTeller teller)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_teller = std::move(teller);
}

bool TellUnreadablePicture(const std::string& file, const std::string& why)
{
    PictureProblemTeller teller;
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        if (!g_told.insert(file).second)
            return false;
        teller = g_teller;
    }
    // The box is logged, and said on standard error where it cannot show.
    const std::string message = "A picture cannot be shown: " + why + ".";
    if (teller)
        teller(message);
    else
        core::ShowMessageBox("Error", message.c_str());
    return true;
}

void NoteUnreadablePicture(CTexture& texture, const std::string& why)
{
    texture.SetUnreadable(true);
    TellUnreadablePicture(texture.GetName(), why);
}

void ForgetToldPictures()
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_told.clear();
}

} // namespace kt::graphics
