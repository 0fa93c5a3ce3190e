#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/RgbaImage.h"

namespace kt::tools {

enum class ShapeKind { kRect, kFrame, kEllipse, kLine, kGradient, kText };

// One drawing statement of a recipe (the format is described in main.cpp).
struct RecipeShape {
    ShapeKind kind = ShapeKind::kRect;
    int line = 0;           // recipe line, for messages
    float values[6] = {};   // the numbers in the order the statement gives them
    Rgba colour;
    Rgba colour2;           // gradient: the bottom colour
    std::string font;       // text: the font as the latest "font" statement named it
    bool centred = false;   // text
    std::string text;       // text, UTF-8
};

struct Recipe {
    std::string output;     // as written; ends in .png, .jpg or .jpeg
    int width = 0;
    int height = 0;
    Rgba background;
    int quality = 90;       // JPEG only
    std::vector<RecipeShape> shapes;

    bool IsJpeg() const;
    bool IsBmp() const;
};

// Numbers beyond this are refused, so no sum of coordinates can overflow.
constexpr float kMaxCoordinate = 1000000.0f;

// "#RRGGBB" or "#RRGGBBAA".
bool ParseColour(std::string_view text, Rgba& colour);

// Parses the whole recipe; the error reads "<name>:<line>: <what>".
bool ParseRecipe(std::string_view text, const std::string& name, Recipe& recipe, std::string& error);

} // namespace kt::tools
