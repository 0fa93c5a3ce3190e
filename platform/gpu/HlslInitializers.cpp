/*
 * Reads the default values of global variables out of HLSL text by scanning tokens, without a full
 * parse. FindGlobalInitializers tokenizes the source, cuts it into top-level statements and each
 * statement into declarators at its commas, then takes the name from the left of the '=' and the
 * literals from the right. The cutting, the search for '=' and the search for the name each walk
 * their tokens with a Nesting of their own, which has to see the tokens in order from the start of
 * a declaration.
 */
#include "platform/gpu/HlslInitializers.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace kt::platform::gpu {
namespace {

enum class TokenKind { Identifier, Number, Text, Symbol };

struct Token {
    TokenKind kind;
    std::string text;
};

bool IsIdentifierStart(char c)
{
    // The cast matters because the ctype functions are undefined for negative values, which a
    // plain char can hold for bytes above 127.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Comments and preprocessor lines are skipped; quoted text (annotations) is one token.
std::vector<Token> Tokenize(const std::string& s)
{
    std::vector<Token> tokens;
    bool lineStart = true;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            // Blanks leave lineStart as it is, so an indented '#' still opens a directive.
            ++i;
        } else if (c == '#' && lineStart) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            // A comment that is never closed swallows the rest of the text.
            i = end == std::string::npos ? s.size() : end + 2;
        } else {
            lineStart = false;
            const size_t start = i;
            if (IsIdentifierStart(c)) {
                while (i < s.size() && IsIdentifierChar(s[i]))
                    ++i;
                tokens.push_back({TokenKind::Identifier, s.substr(start, i - start)});
            } else if (std::isdigit(static_cast<unsigned char>(c))
                       || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
                while (i < s.size()) {
                    const char d = s[i];
                    // A sign belongs to the number only right after an exponent letter: "1e-3" is
                    // one token, but in "0x1e-3" the 'e' is a hex digit, so the number ends before
                    // the '-'. The first character is a digit or a '.', so s[i - 1] is read only
                    // once i is past start.
                    const bool exponentSign = (d == '+' || d == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E')
                                              && s.compare(start, 2, "0x") != 0 && s.compare(start, 2, "0X") != 0;
                    if (!IsIdentifierChar(d) && d != '.' && !exponentSign)
                        break;
                    ++i;
                }
                tokens.push_back({TokenKind::Number, s.substr(start, i - start)});
            } else if (c == '"') {
                ++i;
                // A backslash takes the next character with it, so an escaped quote does not end
                // the text. An unclosed text stops at the line's end.
                while (i < s.size() && s[i] != '"' && s[i] != '\n')
                    i += (s[i] == '\\' && i + 1 < s.size()) ? 2 : 1;
                if (i < s.size() && s[i] == '"')
                    ++i;
                tokens.push_back({TokenKind::Text, s.substr(start, i - start)});
            } else {
                ++i;
                // Operators of several characters come out one by one: "==" gives two '=' tokens.
                tokens.push_back({TokenKind::Symbol, std::string(1, c)});
            }
        }
    }
    return tokens;
}

bool IsSymbol(const Token& t, char c)
{
    return t.kind == TokenKind::Symbol && t.text.size() == 1 && t.text[0] == c;
}

using TokenRange = std::vector<Token>;

// Tracks brackets while walking a declaration. Angle brackets nest only outside the other
// brackets and before the '=', where they enclose annotations and template arguments
// rather than comparisons.
class Nesting {
public:
    // Feeds one token; true when the token itself stands outside every bracket.
    bool Step(const Token& t)
    {
        // An opening bracket answers with the state before it and a closing one with the state
        // after it, so both ends of an outermost pair count as outside. In "w[3]" the '[' and ']'
        // give true and the 3 gives false; DeclaredName needs this to stop at the '['.
        if (t.kind != TokenKind::Symbol)
            return Outside();
        const char c = t.text[0];
        if (c == '(' || c == '[' || c == '{') {
            const bool outside = Outside();
            ++m_brackets;
            return outside;
        }
        if (c == ')' || c == ']' || c == '}') {
            // A stray closing bracket must not take the count below zero, or the rest of the walk
            // would never be outside again.
            if (m_brackets > 0)
                --m_brackets;
            return Outside();
        }
        if (c == '<' && m_brackets == 0 && !m_assigned) {
            const bool outside = Outside();
            ++m_angles;
            return outside;
        }
        if (c == '>' && m_brackets == 0 && m_angles > 0) {
            --m_angles;
            return Outside();
        }
        // An '=' inside an annotation does not count. In "float x <string n = "a";> = 1" only the
        // second one marks the assignment.
        if (c == '=' && Outside())
            m_assigned = true;
        return Outside();
    }
    bool Outside() const { return m_brackets == 0 && m_angles == 0; }
    bool Assigned() const { return m_assigned; }
    void Reset() { *this = Nesting(); }

private:
    int m_brackets = 0;
    int m_angles = 0;
    bool m_assigned = false;
};

// Splits a declaration at the given symbol where it stands outside every bracket.
std::vector<TokenRange> SplitAtTopLevel(const TokenRange& tokens, char separator)
{
    // There is at least one part, even for empty input, and parts may be empty.
    std::vector<TokenRange> parts(1);
    Nesting nesting;
    for (const Token& t : tokens) {
        if (nesting.Step(t) && IsSymbol(t, separator)) {
            parts.emplace_back();
            // At this point the counts are already zero, so the reset only forgets the '=' seen.
            // In "a = 1, b <...> = 2" the angle brackets after b are then tracked as an annotation
            // again.
            if (separator == ',')
                nesting.Reset();
            continue;
        }
        parts.back().push_back(t);
    }
    return parts;
}

// Top-level statements: declarations end at ';', function and struct bodies at their '}'.
std::vector<TokenRange> SplitStatements(const std::vector<Token>& tokens)
{
    std::vector<TokenRange> statements(1);
    Nesting nesting;
    for (const Token& t : tokens) {
        const bool outside = nesting.Step(t);
        if (outside && IsSymbol(t, ';')) {
            statements.emplace_back();
            nesting.Reset();
            continue;
        }
        statements.back().push_back(t);
        // "float4 main() { ... }" ends here without a ';', while "float2 a = {1, 2};" has an '='
        // before the brace and runs on to its ';'. A struct's own ';' then leaves an empty
        // statement, which the caller skips.
        if (IsSymbol(t, '}') && nesting.Outside() && !nesting.Assigned()) {
            statements.emplace_back();
            nesting.Reset();
        }
    }
    return statements;
}

bool IsConstructorName(const std::string& name)
{
    // The whole name has to match: "float", "float4" and "float4x4" pass, "float5" and "float4_t"
    // do not. Being static, the pattern is built once.
    static const std::regex pattern("(float|half|double|int|uint|dword|bool|min16float|min10float|min16int|min12int|"
                                    "min16uint)([1-4](x[1-4])?)?");
    return std::regex_match(name, pattern);
}

bool ParseNumber(const std::string& text, bool negative, float& value)
{
    std::string digits = text;
    // Drops type suffixes, so "1.5f" becomes "1.5". In a hex number such as "0x1F" the last letter
    // may be a digit, so nothing is dropped there and the result is 31.
    while (!digits.empty() && std::strchr("fFhHlLuU", digits.back()) != nullptr
           && !(digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X')))
        digits.pop_back();
    if (digits.empty())
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(digits.c_str(), &end);
    // The number has to be used up to its last character; "1.2.3" arrives as one token and is
    // refused here.
    if (end != digits.c_str() + digits.size())
        return false;
    value = static_cast<float>(negative ? -parsed : parsed);
    return true;
}

// Flattens "1", "{1, 2}", "float2(1, -2)" and nestings of them into values.
bool ReadLiteralValues(const TokenRange& tokens, std::vector<float>& values)
{
    // A value may stand only where one is expected, which is how arithmetic is told from a list.
    // "float2(1, -2)" gives 1 and -2, but in "1 - 2" the '-' comes when no value is expected and
    // falls through to the refusal at the end. Values read before a refusal stay in the vector, so
    // the caller has to drop them.
    bool expectValue = true; // after '=', '{', '(' or ','
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (IsSymbol(t, '{') || IsSymbol(t, '(') || IsSymbol(t, ',')) {
            expectValue = true;
        } else if (IsSymbol(t, '}') || IsSymbol(t, ')')) {
            expectValue = false;
        } else if (t.kind == TokenKind::Identifier && (t.text == "true" || t.text == "false")) {
            if (!expectValue)
                return false;
            values.push_back(t.text == "true" ? 1.0f : 0.0f);
            expectValue = false;
        } else if (t.kind == TokenKind::Identifier && IsConstructorName(t.text)) {
            // A type name counts only as a constructor call, so a cast such as "(float)1", with
            // ')' after the name, is refused.
            if (i + 1 >= tokens.size() || !IsSymbol(tokens[i + 1], '('))
                return false;
        } else if (expectValue && (IsSymbol(t, '-') || IsSymbol(t, '+')) && i + 1 < tokens.size()
                   && tokens[i + 1].kind == TokenKind::Number) {
            float value = 0;
            if (!ParseNumber(tokens[i + 1].text, IsSymbol(t, '-'), value))
                return false;
            values.push_back(value);
            expectValue = false;
            // The number after the sign has been read already.
            ++i;
        } else if (expectValue && t.kind == TokenKind::Number) {
            float value = 0;
            if (!ParseNumber(t.text, false, value))
                return false;
            values.push_back(value);
            expectValue = false;
        } else {
            return false;
        }
    }
    return true;
}

// The declared name is the last identifier before a ':' or '[' outside brackets,
// so that "vector<float, 4> name : register(c0)" gives "name".
std::string DeclaredName(const TokenRange& declarator)
{
    std::string name;
    Nesting nesting;
    for (const Token& t : declarator) {
        const bool outside = nesting.Step(t);
        // Stopping here keeps the words of a semantic or register clause, and a named array size,
        // from replacing the name.
        if (outside && (IsSymbol(t, ':') || IsSymbol(t, '[')))
            break;
        if (outside && t.kind == TokenKind::Identifier)
            name = t.text;
    }
    return name;
}

} // namespace

std::vector<HlslInitializer> FindGlobalInitializers(const std::string& source)
{
    // For example, "static const float a = 1, b[2] = {2, 3};" gives a with 1 and b with 2 and 3.
    std::vector<HlslInitializer> found;
    for (const TokenRange& statement : SplitStatements(Tokenize(source))) {
        if (statement.empty() || statement.front().kind != TokenKind::Identifier
            || statement.front().text == "typedef")
            continue;
        for (const TokenRange& declarator : SplitAtTopLevel(statement, ',')) {
            // Finds the first '=' outside brackets. Assignments in function bodies and default
            // arguments stand inside brackets, so a function has none and is passed over below,
            // like a variable without a value.
            Nesting nesting;
            size_t equals = 0;
            while (equals < declarator.size() && !(nesting.Step(declarator[equals]) && IsSymbol(declarator[equals], '=')))
                ++equals;
            if (equals == declarator.size())
                continue;
            HlslInitializer initializer;
            initializer.name = DeclaredName(TokenRange(declarator.begin(), declarator.begin() + equals));
            if (initializer.name.empty())
                continue;
            initializer.literal
                = ReadLiteralValues(TokenRange(declarator.begin() + equals + 1, declarator.end()), initializer.values);
            // With "{1, k}" the 1 was stored before k was refused; a partial list must not pass
            // for the default.
            if (!initializer.literal)
                initializer.values.clear();
            found.push_back(std::move(initializer));
        }
    }
    return found;
}

} // namespace kt::platform::gpu
