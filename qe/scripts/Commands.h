#pragma once
#include "qe/scripts/ScriptDumpFormat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qe {
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts {

// One running step of a block's script: it works over one or more frames and says when
// it has finished. Made by the command factory from a command record; the block that
// asked for it owns it.
class CCommandBase {
public:
    CCommandBase(CScene* scene, void* ownerContext) : m_Scene(scene), m_OwnerContext(ownerContext) {}
    virtual ~CCommandBase() = default;
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;

    // One step a frame.
    virtual void Update() = 0;

    bool IsFinished() const { return m_Finished; }
    // There is no way back.
    void SetFinished() { m_Finished = true; }
    CScene* GetScene() const { return m_Scene; }
    void* GetOwnerContext() const { return m_OwnerContext; }
    // "[scene/]object[.child]": the scene before the first "/" (else the command's), the
    // child after the first "."; null when any part is missing.
    CSceneObject* FindObject(const char* path) const;

private:
    bool m_Finished = false;
    CScene* m_Scene;
    void* m_OwnerContext;
};

// Arguments of a named command, by position (their names are never read).
uint32_t GetArgumentCount(const SNamedCommandRecord& record);
// "" past the end.
const char* GetArgument(const SNamedCommandRecord& record, uint32_t index);
// The argument's leading decimal number, as the C conversion reads it ("1500ms" is 1500,
// with a warning naming the command); a text with no leading number gives fallback and a
// log line naming the command.
double GetNumberArgument(const SNamedCommandRecord& record, uint32_t index, double fallback);
// The same with an integer ("2.5" is 2, with the warning).
int32_t GetIntegerArgument(const SNamedCommandRecord& record, uint32_t index, int32_t fallback);

// Makes commands from command records: "sequence" and "parallel" nodes itself, named
// commands through the creator registered under their name. The engine registers its
// built-ins at creation; the game adds its own. Main thread only.
class CCommandFactory {
public:
    using Creator = std::function<CCommandBase*(const SNamedCommandRecord& record, CScene* scene, void* ownerContext)>;

    static CCommandFactory& Instance();

    // Replaces an earlier creator of the name.
    void Register(const char* name, Creator creator);
    void Unregister(const char* name);
    bool IsRegistered(const char* name) const;
    // The caller owns the result. Null for an unregistered name (after the "Error" box)
    // and for a creator that makes nothing.
    CCommandBase* Create(const SCommandHeader* record, CScene* scene, void* ownerContext) const;

    // The names the engine itself registers.
    static const char* const kBuiltinNames[6];

private:
    CCommandFactory();

    std::map<std::string, Creator> m_Creators;
};

// Children one after another; those that finish at creation cost no frame.
class CSequenceCommand : public CCommandBase {
public:
    CSequenceCommand(const SCommandGroupRecord* record, CScene* scene, void* ownerContext);
    void Update() override;

private:
    void StartNext();

    const uint8_t* m_Next;
    int32_t m_Left;
    std::unique_ptr<CCommandBase> m_Current;
};

// Every child at once; finished when all are.
class CParallelCommand : public CCommandBase {
public:
    CParallelCommand(const SCommandGroupRecord* record, CScene* scene, void* ownerContext);
    void Update() override;

private:
    std::vector<std::unique_ptr<CCommandBase>> m_Running;
};

} // namespace qe::scripts
