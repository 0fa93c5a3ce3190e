#pragma once

namespace game {

// An episode pack carries the whole quest: the game plays one quest, the first dump the
// packs hold (else the first XML), so an episode whose quest names only its own levels
// replaces the game's. Tells, as a warning, the levels of each mounted pack's quest that
// the quest played lacks (they are never played), naming both quests. Nothing is told
// with fewer than two quests in packs.
void TellLevelsDroppedByEpisodes();

} // namespace game
