#pragma once
#include <string>

namespace kt::core {

// Packs a whole file into a gzip file (level 6). True only when all of the source was
// read and the packed file was written and closed without error.
bool GzipFile(const std::u16string& source, const std::u16string& target);

// Unpacks a gzip file. True only at a clean end of the packed data; a damaged or cut
// off file gives false. Like zlib, a file that is not gzip data is copied as it is.
bool GunzipFile(const std::u16string& source, const std::u16string& target);

} // namespace kt::core
