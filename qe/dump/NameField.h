#pragma once
#include "core/strings/NameString.h"

namespace qe {

// Fills a dump's name field from a text. A text longer than the field holds is cut to
// 87 characters and logged with where it came from (what). With hashed the cached hash
// is filled in as the readers expect.
void MakeNameField(kt::core::CNameString88& field, const char* text, bool hashed, const char* what);

// Name comparison for fields read in place: length, stored hashes when both are there,
// then the text. Unlike the name string's own comparison it never caches a hash into
// the field, so it is safe on images mapped read-only.
bool SameName(const kt::core::CNameString88& field, const kt::core::CNameString88& other);
bool SameName(const kt::core::CNameString88& field, const char* text);

} // namespace qe
