#pragma once
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace kt::misc::imagelib {

// libjpeg's error handling as the image library wants it: messages go to the log
// (channel "imagelib"), and a fatal error returns to the recovery point in jump, its
// words kept in message for a caller that reports them itself.
struct SJpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Installs the handlers into error and returns its manager for cinfo.err.
jpeg_error_mgr* UseJpegError(SJpegError& error);

} // namespace kt::misc::imagelib
