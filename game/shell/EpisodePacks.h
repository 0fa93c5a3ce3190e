#pragma once

namespace game {

// Mounts the episode packs beside the program, after game.pack; files are then looked up
// in the packs in the byte order of their names (episode34.pack, episode56.pack,
// game.pack), then on the disk. Each pack mounted is logged by the file system; another
// ".pack" file beside the program is never read, and is logged as passed over. True when
// an episode pack was mounted: files read before then (the texts) are to be read again.
bool MountEpisodePacks();

} // namespace game
