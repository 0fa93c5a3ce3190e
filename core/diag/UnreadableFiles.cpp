#include "core/diag/UnreadableFiles.h"

#include "core/diag/MessageBox.h"

#include <mutex>
#include <set>
#include <utility>

namespace kt::core {
namespace {

std::mutex g_lock;
UnreadableFileTeller g_teller;
std::set<std::string> g_told;

} // namespace

void SetUnreadableFileTeller(UnreadableFileTeller teller)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_teller = std::move(teller);
}

bool TellUnreadableFile(const std::string& file, const std::string& message)
{
    UnreadableFileTeller teller;
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        if (!g_told.insert(file).second)
            return false;
        teller = g_teller;
    }
    // Outside the lock: the box may wait for the player. It is logged, and said on
    // standard error where it cannot show.
    if (teller)
        teller(message);
    else
        ShowMessageBox("Error", message.c_str());
    return true;
}

bool IsFileTold(const std::string& file)
{
    const std::lock_guard<std::mutex> lock(g_lock);
    return g_told.count(file) != 0;
}

void ForgetToldFiles()
{
    const std::lock_guard<std::mutex> lock(g_lock);
    g_told.clear();
}

} // namespace kt::core
