#pragma once
#include <cstdint>
#include <cstdio>

namespace kt::tools {

// Prints every record of a checked quest image ("QST") or script image ("QSC"), one
// line each, nested by indentation; command arguments in their stored order.
void ListQuestImage(const uint8_t* image, uint32_t size, FILE* out);
void ListScriptImage(const uint8_t* image, uint32_t size, FILE* out);

} // namespace kt::tools
