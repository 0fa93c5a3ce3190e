#include "tools/common/LogToStderr.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"
#include "platform/fs/PrivateFile.h"

#include <cstdio>
#include <fstream>

namespace kt::tools {

CLogToStderr::CLogToStderr(const std::string& tool)
{
    // A folder of our own: a guessable name in the shared temporary folder could be
    // taken first by someone else.
    std::string folder;
    std::string error;
    if (!platform::MakePrivateTempFolder(tool, folder, error)) {
        std::fprintf(stderr, "%s: %s\n", tool.c_str(), error.c_str());
        return;
    }
    m_Folder = folder;
    m_Path = m_Folder / (tool + ".ktlog");
    core::CLog::Instance().Open(core::Utf8ToWide(m_Path.string()));
}

CLogToStderr::~CLogToStderr()
{
    if (m_Folder.empty())
        return;
    Drain();
    core::CLog::Instance().Close();
    std::error_code ignored;
    std::filesystem::remove_all(m_Folder, ignored);
}

int CLogToStderr::Drain()
{
    if (m_Path.empty())
        return 0;
    std::ifstream in(m_Path, std::ios::binary);
    in.seekg(m_Read);
    int count = 0;
    std::string line;
    while (std::getline(in, line)) {
        // The log puts errors on standard error itself as they come.
        if (line.find("][2]: ") != std::string::npos)
            std::fprintf(stderr, "%s\n", line.c_str());
        if (line.find("][2]: ") != std::string::npos || line.find("][3]: ") != std::string::npos)
            ++count;
        m_Read = in.tellg();
    }
    return count;
}

void CLogToStderr::Skip()
{
    if (m_Path.empty())
        return;
    std::error_code error;
    const auto size = std::filesystem::file_size(m_Path, error);
    if (!error)
        m_Read = static_cast<std::streamoff>(size);
}

} // namespace kt::tools
