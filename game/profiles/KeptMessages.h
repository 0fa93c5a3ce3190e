#pragma once
#include <string>

namespace game {

// What a player must read about their players (a profile kept aside, a player made
// again), kept in the saves folder as "<name>.untold" until its box is answered: a game
// ended while the box shows, or where none can show, says it at the next start. The name
// is that of the file the message is about, so a message said again replaces its own.
class CKeptMessages {
public:
    // Keeps nothing: every message is told at once (no folder the game may write).
    CKeptMessages() = default;
    // folder: a folder the game may write, ending in its separator.
    explicit CKeptMessages(const std::string& folder) : m_Folder(folder) {}

    // Told at once where it cannot be kept.
    void Keep(const std::string& name, const std::string& message) const;
    // Every kept message in a box, by name; each one answered is removed.
    void TellAll() const;
    // Removes the message kept under the name (its player is gone).
    void Forget(const std::string& name) const;
    bool Holds(const std::string& name) const;

private:
    std::string PathOf(const std::string& name) const;

    std::string m_Folder;
};

} // namespace game
