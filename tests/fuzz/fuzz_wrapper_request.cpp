// fuzz-links: kt_wrapper
// Reads arbitrary bytes as a request of the movie, and decodes them as a command text.
#include "wrapper/src/Protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    wrapper::SMovieCommand command;
    std::string why;
    if (wrapper::ParseMovieRequest(text, command, why) && command.Name == "data" && !command.Payload.empty()) {
        // The payload is cut from the request, never longer.
        if (command.Payload.size() > text.size() || text.find(command.Payload) == std::string::npos)
            std::abort();
    }
    std::string decoded;
    if (wrapper::DecodeEntities(text, decoded) && decoded.size() > text.size())
        std::abort();
    return 0;
}
