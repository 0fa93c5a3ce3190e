/*
 * Routes libjpeg's messages to the log and ends a fatal error with a longjmp, so a caller must set
 * the recovery point in jump before any libjpeg call that can fail.
 */
#include "graphics/image/JpegLibrary.h"

#include "core/diag/Log.h"

namespace kt::misc::imagelib {
namespace {

void OnErrorExit(j_common_ptr cinfo)
{
    // The cast holds because manager is the first member of SJpegError and so shares its address.
    SJpegError* error = reinterpret_cast<SJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    core::CLog::Instance().Print("imagelib", core::LogError, "JPEG: %s", error->message);
    std::longjmp(error->jump, 1);
}

void OnOutputMessage(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    core::CLog::Instance().Print("imagelib", core::LogWarning, "JPEG: %s", message);
}

} // namespace

jpeg_error_mgr* UseJpegError(SJpegError& error)
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    manager->error_exit = OnErrorExit;
    manager->output_message = OnOutputMessage;
    return manager;
}

} // namespace kt::misc::imagelib
