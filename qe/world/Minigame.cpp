/*
 * Ties a mini-game to the block that opens it, and creates mini-games by registered name. The base
 * class passes its questions on to the bound block and answers null, zero or false when none is
 * bound. The factory binds the block, lets the mini-game accept or refuse, and only then tells the
 * receiver.
 */
#include "qe/world/Minigame.h"

#include "core/diag/MessageBox.h"
#include "qe/world/Scene.h"
#include "qe/scripts/Blocks.h"

namespace qe {

CMinigameBase::~CMinigameBase()
{
    if (m_Block)
        m_Block->OnMinigameDeleted(this);
}

void CMinigameBase::Complete()
{
    if (m_Block)
        m_Block->OnSolved();
}

const scripts::SNamePair* CMinigameBase::GetParameters() const
{
    return m_Block ? m_Block->GetParameters() : nullptr;
}

int CMinigameBase::GetParameterCount() const
{
    return m_Block ? m_Block->GetParameterCount() : 0;
}

CScene* CMinigameBase::GetScene() const
{
    return m_Block ? m_Block->GetScene() : nullptr;
}

uint64_t CMinigameBase::GetBlockGuid() const
{
    return m_Block ? m_Block->GetGuid() : 0;
}

bool CMinigameBase::IsBlockDone() const
{
    return m_Block && m_Block->IsDone();
}

// Without a block or a scene the answer is false as well.
bool CMinigameBase::IsSceneShown() const
{
    const CScene* scene = GetScene();
    return scene && !scene->HasFlags(2);
}

void CMinigameBase::RunBlockCommands()
{
    if (m_Block)
        m_Block->RunCommands();
}

CMinigameFactory& CMinigameFactory::Instance()
{
    static CMinigameFactory instance;
    return instance;
}

void CMinigameFactory::Register(const char* name, Creator creator)
{
    // An empty creator is refused here, so Create can call what it finds without a check.
    if (name && creator)
        m_Creators[name] = std::move(creator);
}

void CMinigameFactory::Unregister(const char* name)
{
    if (name)
        m_Creators.erase(name);
}

bool CMinigameFactory::IsRegistered(const char* name) const
{
    return name && m_Creators.count(name) != 0;
}

void CMinigameFactory::SetCreatedCallback(CreatedCallback callback, void* userData)
{
    m_Callback = callback;
    m_UserData = userData;
}

CMinigameBase* CMinigameFactory::Create(scripts::CMinigameBlock* block, const char* name)
{
    const auto found = m_Creators.find(name ? name : "");
    if (found == m_Creators.end()) {
        kt::core::ShowMessageBoxFormat("Error", "Minigame is not registered: '%s'", name ? name : "");
        return nullptr;
    }
    CMinigameBase* minigame = found->second();
    if (!minigame)
        return nullptr;
    // Bound before the question below, as GetScene and GetParameters answer only through the
    // block.
    minigame->SetBlock(block);
    if (!minigame->AcceptsItsScene()) {
        // Unbound first, so that the destructor does not report to the block a mini-game it was
        // never given.
        minigame->SetBlock(nullptr);
        delete minigame;
        return nullptr;
    }
    if (m_Callback)
        m_Callback(name, minigame, m_UserData);
    return minigame;
}

} // namespace qe
