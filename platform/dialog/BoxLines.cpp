/*
 * Breaks a text into rows by feeding its words one at a time to a line breaker, which holds the
 * text built so far and the length of the open row. Lengths are counted in characters but cuts are
 * made at byte offsets, and a table of character starts links the two.
 */
#include "platform/dialog/BoxLines.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kt::platform {
namespace {

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Where each character of the word starts, and its end.
std::vector<size_t> CharacterStarts(const std::string& word)
{
    std::vector<size_t> starts;
    for (size_t at = 0; at < word.size(); ++at)
        if (StartsCharacter(word[at]))
            starts.push_back(at);
    // The end offset makes the character count the table's size less one, and zero for an empty
    // word.
    starts.push_back(word.size());
    return starts;
}

class CLineBreaker {
public:
    // At width zero no character could ever be placed, and the loop in AddWord would not end.
    explicit CLineBreaker(size_t width) : m_Width(width ? width : 1) {}

    void AddWord(const std::string& word)
    {
        std::vector<size_t> starts = CharacterStarts(word);
        size_t first = 0; // index into starts
        while (starts.size() - 1 - first > 0) {
            const size_t left = starts.size() - 1 - first;
            // The added 1 is the joining space: at width 10 with 8 used, one character still fits.
            // The min keeps a full row from wrapping below zero.
            const size_t room = m_Length ? m_Width - std::min(m_Width, m_Length + 1) : m_Width;
            if (left <= room) {
                Append(word.substr(starts[first]), left);
                return;
            }
            if (left <= m_Width || m_Length) {
                EndLine();
                continue;
            }
            // Too long for any line: cut after its last '/' that fits, else at the width.
            size_t cut = first + m_Width;
            // At width 5, "ab/cdefg" is cut after the slash, giving "ab/" and "cdefg".
            for (size_t i = first + m_Width; i > first + 1; --i)
                if (word[starts[i] - 1] == '/') {
                    cut = i;
                    break;
                }
            Append(word.substr(starts[first], starts[cut] - starts[first]), cut - first);
            EndLine();
            first = cut;
        }
    }

    void EndLine()
    {
        m_Text += '\n';
        m_Length = 0;
    }

    std::string Take()
    {
        return std::move(m_Text);
    }

private:
    void Append(const std::string& piece, size_t length)
    {
        if (m_Length) {
            m_Text += ' ';
            ++m_Length;
        }
        m_Text += piece;
        m_Length += length;
    }

    size_t m_Width;
    size_t m_Length = 0;
    std::string m_Text;
};

} // namespace

std::string WrapBoxLines(const std::string& text, size_t width)
{
    CLineBreaker lines(width);
    std::string word;
    for (size_t at = 0; at <= text.size(); ++at) {
        // A line break is supplied past the end to flush the last word, without ending its row.
        const char c = at < text.size() ? text[at] : '\n';
        if (c == ' ' || c == '\n') {
            if (!word.empty())
                lines.AddWord(word);
            word.clear();
            if (c == '\n' && at < text.size())
                lines.EndLine();
        } else {
            word += c;
        }
    }
    return lines.Take();
}

} // namespace kt::platform
