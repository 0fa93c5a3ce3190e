#pragma once
#include "core/math/Color.h"
#include "core/strings/InternedName.h"
#include "core/xml/XmlParser.h"

#include <string>

namespace kt::core {

// A resource declared by one element of a declaration file.
struct Declaration {
    // One attribute of the declaring element.
    virtual void SetAttribute(XmlPiece name, XmlPiece value) = 0;
    // All attributes of the element have been read.
    virtual void OnLoaded() = 0;

    CInternedName id;
    CInternedName group; // the declaring group's name at the time the declaration was made

protected:
    // Declarations are held by value and destroyed as their own type.
    ~Declaration() = default;
};

// A bitmap font: the texture image of its glyphs and its description file.
struct FontDeclaration : Declaration {
    void SetAttribute(XmlPiece name, XmlPiece value) override;
    void OnLoaded() override {}

    bool operator==(const FontDeclaration& other) const;
    bool operator!=(const FontDeclaration& other) const { return !(*this == other); }

    CInternedName image;
    std::string file; // "/" separators
    CColor color;     // opaque white unless given
};

// Attribute names compare without regard to case.
bool XmlNameIs(XmlPiece name, const char* expected);

} // namespace kt::core
