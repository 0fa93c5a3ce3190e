#pragma once
#include "core/io/ByteReader.h"
#include "core/settings/SettingsGroup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qe {

// The quest image built from the quest XML loaded into document (the header alone when
// it has no "Structure"). Elements that the image cannot hold are left out with a log
// line: an object whose hint does not fit its 16-bit length.
std::vector<uint8_t> BuildQuestImage(const kt::core::CSettingsGroup& document);

// The check run once before an image is read in place: the header, then every level,
// scene and object record, payload, point list and name field lies inside its parent
// and the image, counts are not negative, and names are well formed. False with what is
// wrong in problem.
bool CheckQuestImage(const kt::core::CByteReader& image, std::string& problem);

// Why a checked image cannot be played: a level named twice, which the game would find
// first each time it is named, so the quest would never get past it. Empty when it can.
std::string FindRepeatedLevel(const uint8_t* image, uint32_t size);

} // namespace qe
