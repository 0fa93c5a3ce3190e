#pragma once
#include <cstdint>
#include <vector>
#include <string>

namespace kt::core {

// The name of the document's outermost element: the first start tag after the XML
// declaration, comments and a doctype. Empty when the text holds no element.
std::string FindXmlRootName(const char* text, uint32_t length);

// A well-formed file of another kind (a sounds.xml where resources.xml belongs) would be
// read as one that declares nothing. Empty when the document's root is one of roots (or
// no roots are given: any root will do);
// otherwise what is wrong, without the file's name: "is no <roots[0]> document: its
// root element is <found>".
std::string CheckXmlRoot(const char* text, uint32_t length, const std::vector<const char*>& roots);

} // namespace kt::core
