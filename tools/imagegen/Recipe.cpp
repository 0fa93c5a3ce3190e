/*
 * Turns recipe text into a Recipe, or into one message about the first thing found wrong.
 * ParseRecipe cuts the text into lines, takes the keyword and gives the rest of the line to a
 * StatementReader, which consumes it piece by piece; a failed read sets the shared problem text
 * and returns false. The reads are joined with &&, so they run in the order of the statement and
 * stop at the first bad piece. Drawing statements become shapes in line order, while the others
 * set the recipe's own fields or the current font.
 */
#include "tools/imagegen/Recipe.h"

#include <cmath>

#include "tools/common/NumberText.h"

namespace kt::tools {

namespace {

bool IsBlank(char c)
{
    // A carriage return counts as blank, so files with CRLF line ends read like those with LF.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Splits off the next blank-separated word.
std::string_view NextWord(std::string_view& rest)
{
    // Blanks before the word are skipped. An empty word means that nothing but blanks was left,
    // and rest is then empty too.
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// Only the text is folded to lower case, and only its ASCII letters, so the suffix must be given
// in lower case: "A.JPG" ends with ".jpg".
bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string s(suffix);
    if (text.size() < s.size())
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = text[text.size() - s.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != s[i])
            return false;
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one statement; `problem` says what is wrong with it.
class StatementReader {
public:
    // lastLine: no line end follows the statement, so the file may have been cut inside it.
    StatementReader(std::string_view rest, bool lastLine, std::string& problem)
        : m_Rest(rest), m_LastLine(lastLine), m_Problem(problem)
    {
    }

    // Accepts low to a million, both included; callers pass a low of 0 for radii and line widths.
    // The cut check comes before the range check, so a number that ends the file is refused even
    // when its value would do.
    bool Number(const char* what, float& value, float low = -kMaxCoordinate)
    {
        const std::string_view word = NextWord(m_Rest);
        if (word.empty())
            return Fail(std::string("missing ") + what);
        if (EndsTheFile())
            return Cut(what, word);
        if (!ParseNumber(word, value) || value < low || value > kMaxCoordinate)
            return Fail(std::string(what) + " '" + std::string(word) + "' is not a number from " +
                        Text(low) + " to " + Text(kMaxCoordinate));
        return true;
    }

    bool Integer(const char* what, float& value, int low, int high)
    {
        const std::string_view word = NextWord(m_Rest);
        int parsed = 0;
        if (word.empty())
            return Fail(std::string("missing ") + what);
        if (EndsTheFile())
            return Cut(what, word);
        if (!ParseInteger(word, parsed) || parsed < low || parsed > high)
            return Fail(std::string(what) + " '" + std::string(word) + "' is not a whole number from " +
                        std::to_string(low) + " to " + std::to_string(high));
        // Shape values are floats. Whole numbers up to a million go into one without loss, since a
        // float holds each integer up to 16777216 exactly.
        value = static_cast<float>(parsed);
        return true;
    }

    bool Colour(const char* what, Rgba& colour)
    {
        const std::string_view word = NextWord(m_Rest);
        if (word.empty())
            return Fail(std::string("missing ") + what);
        if (!ParseColour(word, colour))
            return Fail(std::string(what) + " '" + std::string(word) + "' is not #RRGGBB or #RRGGBBAA");
        return true;
    }

    // With nothing left on the line, the colour keeps the value it had; a word that is there must
    // still be a valid colour.
    bool OptionalColour(const char* what, Rgba& colour)
    {
        return Trim(m_Rest).empty() || Colour(what, colour);
    }

    // The word is a view into the recipe text, so it must not outlive that text.
    bool Word(const char* what, std::string_view& word)
    {
        word = NextWord(m_Rest);
        return !word.empty() || Fail(std::string("missing ") + what);
    }

    // The rest of the line, blanks around it removed.
    bool Remainder(const char* what, std::string& text)
    {
        // Blanks between words are kept, so file names and texts may contain them. This uses up
        // the line, so End has nothing to check afterwards.
        text = std::string(Trim(m_Rest));
        m_Rest = {};
        return !text.empty() || Fail(std::string("missing ") + what);
    }

    // Comes last in a statement of fixed length and refuses surplus words: "rect 0 0 5 5 #FFFFFF
    // 3" gives "unexpected '3'".
    bool End()
    {
        const std::string_view extra = NextWord(m_Rest);
        return extra.empty() || Fail("unexpected '" + std::string(extra) + "'");
    }

private:
    // Shows a limit without decimals; std::to_string on the float itself would give
    // "1000000.000000".
    static std::string Text(float value)
    {
        return std::to_string(static_cast<long>(value));
    }

    // Returns false so that a reading method can record the problem and fail in one expression.
    bool Fail(const std::string& problem)
    {
        m_Problem = problem;
        return false;
    }

    // A number that ends the file may have lost digits to a cut ("64" of "640"): only a
    // line end after it shows that it is whole.
    bool EndsTheFile() const { return m_LastLine && Trim(m_Rest).empty(); }
    bool Cut(const char* what, std::string_view word)
    {
        return Fail(std::string(what) + " '" + std::string(word) +
                    "' ends the file without a line end: the recipe may be cut short inside it");
    }

    std::string_view m_Rest;
    bool m_LastLine;
    std::string& m_Problem;
};

constexpr int kMaxInt = static_cast<int>(kMaxCoordinate);

} // namespace

bool Recipe::IsJpeg() const
{
    return EndsWith(output, ".jpg") || EndsWith(output, ".jpeg");
}

bool Recipe::IsBmp() const
{
    return EndsWith(output, ".bmp");
}

// Leaves colour as it was unless the whole text is valid. Six digits give alpha 255: "#4060C0"
// becomes 64, 96, 192, 255.
bool ParseColour(std::string_view text, Rgba& colour)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // Digit pairs start at 1, 3, 5 and 7, which i / 2 turns into channels 0 to 3.
        channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    colour = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Clears the recipe first, so nothing of an earlier parse remains. After a failure it holds
// whatever was read up to then, so it is only usable when the result is true.
bool ParseRecipe(std::string_view text, const std::string& name, Recipe& recipe, std::string& error)
{
    recipe = Recipe();
    bool haveCanvas = false;
    std::string font;
    int lineNumber = 0;
    std::string problem;
    auto fail = [&](int line, const std::string& what) {
        error = name + ":" + std::to_string(line) + ": " + what;
        return false;
    };

    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view rest = text.substr(0, newline);
        // A last line without a newline needs its own case: npos + 1 wraps to 0, and the same text
        // would be read again without end.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        rest = Trim(rest);
        // Only a "#" that opens the line makes it a comment; later ones belong to colours, file
        // names or texts.
        if (rest.empty() || rest.front() == '#')
            continue;
        const std::string keyword(NextWord(rest));
        // Without a newline at the end, a last line "canvas 200 60" is refused, since the 60 may
        // be the start of 600.
        StatementReader read(rest, newline == std::string_view::npos, problem);
        RecipeShape shape;
        shape.line = lineNumber;
        float* v = shape.values;
        bool ok = true;
        bool isShape = true;
        if (keyword == "output") {
            isShape = false;
            // A second output or canvas is an error, but quality and font may be repeated: the
            // last quality holds for the whole picture, a font for the texts that follow it.
            if (!recipe.output.empty())
                return fail(lineNumber, "a second output statement");
            ok = read.Remainder("file name", recipe.output);
            if (ok && !recipe.IsJpeg() && !recipe.IsBmp() && !EndsWith(recipe.output, ".png"))
                return fail(lineNumber, "output '" + recipe.output + "' must end in .png, .jpg, .jpeg or .bmp");
        } else if (keyword == "canvas") {
            isShape = false;
            if (haveCanvas)
                return fail(lineNumber, "a second canvas statement");
            float w = 0;
            float h = 0;
            ok = read.Integer("width", w, 1, RgbaImage::kMaxSide) &&
                 read.Integer("height", h, 1, RgbaImage::kMaxSide) &&
                 read.OptionalColour("colour", recipe.background) && read.End();
            recipe.width = static_cast<int>(w);
            recipe.height = static_cast<int>(h);
            haveCanvas = ok;
        } else if (keyword == "quality") {
            isShape = false;
            float q = 0;
            ok = read.Integer("quality", q, 1, 100) && read.End();
            recipe.quality = static_cast<int>(q);
        } else if (keyword == "font") {
            isShape = false;
            ok = read.Remainder("font file", font);
        } else if (keyword == "rect") {
            // x and y may be negative, since a shape may begin outside the picture; width and
            // height may be 0 but not less.
            shape.kind = ShapeKind::kRect;
            ok = read.Integer("x", v[0], -kMaxInt, kMaxInt) && read.Integer("y", v[1], -kMaxInt, kMaxInt) &&
                 read.Integer("width", v[2], 0, kMaxInt) && read.Integer("height", v[3], 0, kMaxInt) &&
                 read.Colour("colour", shape.colour) && read.End();
        } else if (keyword == "frame") {
            shape.kind = ShapeKind::kFrame;
            ok = read.Integer("x", v[0], -kMaxInt, kMaxInt) && read.Integer("y", v[1], -kMaxInt, kMaxInt) &&
                 read.Integer("width", v[2], 0, kMaxInt) && read.Integer("height", v[3], 0, kMaxInt) &&
                 read.Integer("thickness", v[4], 1, kMaxInt) && read.Colour("colour", shape.colour) &&
                 read.End();
        } else if (keyword == "ellipse") {
            shape.kind = ShapeKind::kEllipse;
            ok = read.Number("centre x", v[0]) && read.Number("centre y", v[1]) &&
                 read.Number("x radius", v[2], 0) && read.Number("y radius", v[3], 0) &&
                 read.Colour("colour", shape.colour) && read.End();
        } else if (keyword == "line") {
            shape.kind = ShapeKind::kLine;
            ok = read.Number("x1", v[0]) && read.Number("y1", v[1]) && read.Number("x2", v[2]) &&
                 read.Number("y2", v[3]) && read.Number("width", v[4], 0) &&
                 read.Colour("colour", shape.colour) && read.End();
        } else if (keyword == "gradient") {
            shape.kind = ShapeKind::kGradient;
            ok = read.Integer("x", v[0], -kMaxInt, kMaxInt) && read.Integer("y", v[1], -kMaxInt, kMaxInt) &&
                 read.Integer("width", v[2], 0, kMaxInt) && read.Integer("height", v[3], 0, kMaxInt) &&
                 read.Colour("top colour", shape.colour) && read.Colour("bottom colour", shape.colour2) &&
                 read.End();
        } else if (keyword == "text") {
            shape.kind = ShapeKind::kText;
            std::string_view align;
            ok = read.Number("x", v[0]) && read.Number("y", v[1]) && read.Integer("size", v[2], 1, 1000) &&
                 read.Colour("colour", shape.colour) && read.Word("alignment", align);
            // Tested only when the reads succeeded, so an absent word is told as missing and not
            // as a wrong alignment.
            if (ok && align != "left" && align != "center")
                return fail(lineNumber, "alignment '" + std::string(align) + "' is not left or center");
            shape.centred = align == "center";
            ok = ok && read.Remainder("text", shape.text);
            if (ok && font.empty())
                return fail(lineNumber, "text needs a font statement before it");
            // Each text keeps its own copy, so a later font statement does not change texts
            // already read.
            shape.font = font;
        } else {
            return fail(lineNumber, "unknown statement '" + keyword + "'");
        }
        if (!ok)
            return fail(lineNumber, keyword + ": " + problem);
        if (isShape)
            recipe.shapes.push_back(std::move(shape));
    }
    // Output and canvas may stand anywhere in the recipe, so their absence shows only after the
    // last line, and the message has no line to name.
    if (recipe.output.empty()) {
        error = name + ": no output statement";
        return false;
    }
    if (!haveCanvas) {
        error = name + ": no canvas statement";
        return false;
    }
    return true;
}

} // namespace kt::tools
