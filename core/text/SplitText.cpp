/*
 * Walks the text once, collecting characters into a piece that the next separator closes; empty
 * pieces are dropped, so ",a,,b" split at "," gives "a" and "b".
 */
#include "core/text/SplitText.h"

#include <cstring>

namespace kt::core {

std::vector<std::string> SplitText(const char* text, const char* separators)
{
    std::vector<std::string> pieces;
    if (!text)
        return pieces;
    const char* seps = separators ? separators : "";
    std::string piece;
    for (const char* c = text; *c; ++c) {
        if (std::strchr(seps, *c)) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

} // namespace kt::core
