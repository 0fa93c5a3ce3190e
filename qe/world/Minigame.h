#pragma once
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace qe {

class CScene;
class CSceneObject;
namespace scripts {
class CMinigameBlock;
}

// What the engine knows of a mini-game: the game implements it, a mini-game block opens
// it through the factory, and it reports back through Complete.
class CMinigameBase {
public:
    CMinigameBase() = default;
    // Unbinds from the block, which then no longer reaches it.
    virtual ~CMinigameBase();
    CMinigameBase(const CMinigameBase&) = delete;
    CMinigameBase& operator=(const CMinigameBase&) = delete;

    // Once, right after creation; reads the parameters.
    virtual void Init() = 0;
    // Asked once its block is bound, before anyone else sees it: whether its block's
    // scene and parameters give it what it binds and something to solve. One that says
    // no (and says why) is deleted unopened, and its block stays as if never opened.
    virtual bool AcceptsItsScene() { return true; }
    // Solved: the block becomes done at its next update.
    virtual void Complete();
    // Where a hint for the item points inside the mini-game; null for none.
    virtual CSceneObject* GetHintTarget(const char* item) = 0;
    // Reported solved: nothing is left to hint at, though its close-up may stay open a
    // moment longer.
    virtual bool IsOver() const { return false; }
    // Solved (by a skip or by the player) and only waiting on its closing pause to report
    // it: a save keeps it solved, and the game that loads it ends it.
    virtual bool IsSolvePending() const { return false; }
    // Solves the mini-game for the player.
    virtual void Skip() = 0;
    // Where the block's debug square goes; null for none.
    virtual CSceneObject* GetTooltipObject() { return nullptr; }

    void SetBlock(scripts::CMinigameBlock* block) { m_Block = block; }
    scripts::CMinigameBlock* GetBlock() const { return m_Block; }

    // The block's name/value parameters, in their element order.
    const scripts::SNamePair* GetParameters() const;
    int GetParameterCount() const;
    CScene* GetScene() const;
    uint64_t GetBlockGuid() const;
    bool IsBlockDone() const;
    // The block's scene is not a close-up.
    bool IsSceneShown() const;
    // Starts the block's own commands.
    void RunBlockCommands();

private:
    scripts::CMinigameBlock* m_Block = nullptr;
};

// Mini-games by name: the game registers a creator per name and a receiver that takes
// every new mini-game (and owns it). Main thread only.
class CMinigameFactory {
public:
    using Creator = std::function<CMinigameBase*()>;
    using CreatedCallback = void (*)(const char* name, CMinigameBase* minigame, void* userData);

    static CMinigameFactory& Instance();

    // Replaces an earlier creator of the name.
    void Register(const char* name, Creator creator);
    void Unregister(const char* name);
    bool IsRegistered(const char* name) const;
    void SetCreatedCallback(CreatedCallback callback, void* userData);
    bool HasCreatedCallback() const { return m_Callback != nullptr; }
    void* GetCreatedCallbackUserData() const { return m_UserData; }
    // A new mini-game bound to the block and handed to the receiver; null (after the
    // "Error" box) for an unregistered name, when the creator makes none, or when the
    // mini-game does not accept its block's scene.
    CMinigameBase* Create(scripts::CMinigameBlock* block, const char* name);

private:
    CMinigameFactory() = default;

    std::map<std::string, Creator> m_Creators;
    CreatedCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
};

} // namespace qe
