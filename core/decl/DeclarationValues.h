#pragma once
#include "core/decl/DeclarationSource.h"
#include "core/math/Color.h"
#include "core/math/Vector2.h"
#include "core/xml/XmlLineCounter.h"
#include "core/xml/XmlParser.h"

#include <cstdint>
#include <string>

namespace kt::core {

// The numbers of one declaration source's attributes, read as the C library converts
// them. A value that is not read whole, or lies outside what the attribute takes, is a
// problem of the file, told with the line of its element, and what the conversion gave
// is kept. An empty value is 0 without a word,
// as the game's settings read it.
class CDeclarationValues {
public:
    CDeclarationValues(std::string file, const char* text, uint32_t length, CDeclarationProblems& problems);

    // The element whose attributes are read next.
    void Enter(XmlPiece element);
    // The line of the element entered last (0 before the first).
    int GetLine() const { return m_Line; }

    // What an attribute takes, for the readers below: numbers from Low to High, said as
    // Expected ("a number from -1 to 1"), and what the game makes of a number it is given
    // (Used; none: the number itself), told as the value used.
    struct SRange {
        const char* Expected;
        double Low;
        double High;
        double (*Used)(double) = nullptr;
    };

    float Float(const char* attribute, const std::string& value);
    int32_t Int(const char* attribute, const std::string& value);
    // The same for an attribute that takes only the numbers of range: one not read whole,
    // or outside the range, is told once, as not range.Expected.
    float Float(const char* attribute, const std::string& value, const SRange& range);
    int32_t Int(const char* attribute, const std::string& value, const SRange& range);
    // A decimal 32-bit number holding alpha, red, green and blue from the highest byte
    // down; a negative one is taken as its two's complement (-1 is opaque white).
    CColor Color(const char* attribute, const std::string& value);
    // Up to count numbers apart by blanks; those the text leaves out keep their values.
    void Floats(const char* attribute, const std::string& value, float* values, int count);
    // Two numbers "x y", read as Floats.
    void Vector(const char* attribute, const std::string& value, CVector2& vector);

private:
    void Tell(const char* attribute, const std::string& value, const std::string& expected,
              const std::string& outcome);

    std::string m_File;
    CXmlLineCounter m_Lines;
    CDeclarationProblems& m_Problems;
    std::string m_Element;
    int m_Line = 0;
};

} // namespace kt::core
