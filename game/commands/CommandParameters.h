#pragma once
#include "core/math/Rect.h"
#include "qe/scripts/Commands.h"

#include <cstdint>

namespace game {

// Parameter checks the game's commands share. Each shows its own "Error" box when the
// check fails; what the command does next (finish or keep its block waiting) is the
// command's own rule.

// True when the command has exactly `count` parameters; otherwise the box with message.
bool HasParameterCount(const qe::scripts::SNamedCommandRecord& record, uint32_t count, const char* message);

// A whole parameter read as a decimal number: no text before or after it. A parameter
// that is not one is reported (command and parameter named) and answers false, so a
// script's typo never ends the frame.
bool ReadStrictInteger(const qe::scripts::SNamedCommandRecord& record, uint32_t index, int32_t& value);
bool ReadStrictFloat(const qe::scripts::SNamedCommandRecord& record, uint32_t index, float& value);
// "x y width height": four decimal integers separated by single spaces.
bool ReadStrictRect(const qe::scripts::SNamedCommandRecord& record, uint32_t index, kt::core::CRect& rect);

} // namespace game
