// fuzz-links: kt_core
// Parses arbitrary bytes with every callback set; each callback reads every byte of
// the pieces it gets, so a piece reaching outside its buffer shows under ASan. A document
// left open is described as the readers tell it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/xml/XmlDamage.h"
#include "core/xml/XmlParser.h"

namespace {

using kt::core::XmlPiece;
using kt::core::XmlStackEntry;

uint32_t Touch(const XmlPiece& piece) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < piece.length; ++i)
        sum += static_cast<uint8_t>(piece.data[i]);
    return sum;
}

// Reads the whole stack up to depth, as callbacks that look at enclosing levels do.
void TouchStack(void* context, XmlStackEntry* stack, int depth) {
    auto& sum = *static_cast<uint32_t*>(context);
    for (int level = 0; level <= depth; ++level) {
        sum += Touch(stack[level].name) + static_cast<uint32_t>(stack[level].user[0]);
        if (stack[level].text.data)
            sum += Touch(stack[level].text);
    }
    stack[depth].user[0] = sum;
}

void OnAttribute(void* context, XmlStackEntry* stack, int depth, XmlPiece name, XmlPiece value,
                 bool) {
    TouchStack(context, stack, depth);
    *static_cast<uint32_t*>(context) += Touch(name) + Touch(value);
}

void OnText(void* context, XmlStackEntry* stack, int depth, bool) {
    TouchStack(context, stack, depth);
    *static_cast<uint32_t*>(context) += Touch(stack[depth].text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so a read one past the end is caught.
    std::unique_ptr<char[]> buffer(new char[size ? size : 1]);
    if (size)
        std::memcpy(buffer.get(), data, size);
    uint32_t sum = 0;
    int open = 0;
    kt::core::ParseXml(buffer.get(), static_cast<uint32_t>(size), &sum, TouchStack, OnAttribute,
                       TouchStack, TouchStack, OnText, &open);
    // What a damaged file is told as: the pass that looks for the element left open.
    kt::core::DescribeXmlDamage("f.xml", buffer.get(), static_cast<uint32_t>(size), open);
    return 0;
}
