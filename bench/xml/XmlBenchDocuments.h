#pragma once
#include <cstddef>
#include <string>

namespace kt::bench {

// Nested scenes, layers and objects with attributes, texts and a few references.
std::string MakeLargeDocument(size_t targetBytes);

// A typical GUI description: windows of widgets with many attributes each.
std::string MakeGuiDocument(size_t targetBytes);

} // namespace kt::bench
