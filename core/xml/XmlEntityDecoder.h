#pragma once
#include <cstdint>

namespace kt::core {

// Replaces the references in `length` bytes of `text` ("&lt;" ... "&apos;" and the
// one-byte numeric forms "&#D;", "&#DD;", "&#xH;", "&#xHH;") and writes the result to
// `out`, which needs room for `length` bytes: the result is never longer. Any other
// "&", including a reference cut short by the end of the text, is copied as it
// stands. Returns the decoded length.
uint32_t DecodeXmlEntities(const char* text, uint32_t length, bool utf8, char* out);

} // namespace kt::core
