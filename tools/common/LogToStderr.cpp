#include "tools/common/LogToStderr.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace kt::tools {

CLogToStderr::CLogToStderr(const std::string& tool)
    : m_Path(std::filesystem::temp_directory_path() / (tool + "_" + std::to_string(::getpid()) + ".ktlog"))
{
    core::CLog::Instance().Open(core::Utf8ToWide(m_Path.string()));
}

CLogToStderr::~CLogToStderr()
{
    Drain();
    std::error_code ignored;
    std::filesystem::remove(m_Path, ignored);
}

int CLogToStderr::Drain()
{
    core::CLog::Instance().Flush();
    std::ifstream in(m_Path, std::ios::binary);
    in.seekg(m_Read);
    int count = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("][2]: ") != std::string::npos || line.find("][3]: ") != std::string::npos) {
            std::fprintf(stderr, "%s\n", line.c_str());
            ++count;
        }
        m_Read = in.tellg();
    }
    return count;
}

} // namespace kt::tools
