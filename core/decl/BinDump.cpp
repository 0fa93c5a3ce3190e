/*
 * Holds one binary block that is either borrowed from CFileSystem or owned in m_Storage, with
 * m_Owned telling which. Load borrows and Adopt owns; both empty the object through Release first,
 * so a failure leaves nothing behind. Verify runs a caller's check over the block and drops it
 * when the check fails, keeping the message.
 */
#include "core/decl/BinDump.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "core/fs/PathFunctions.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/DiskPath.h"

#include <cstring>
#include <utility>

namespace kt::core {

// The assignment calls Release on this new object, so m_Bytes must already be null when the body
// runs.
CBinDump::CBinDump(CBinDump&& other) noexcept
{
    *this = std::move(other);
}

CBinDump& CBinDump::operator=(CBinDump&& other) noexcept
{
    if (this != &other) {
        Release();
        m_Storage = std::move(other.m_Storage);
        // An owned block is addressed through the vector just moved in, a borrowed one by its old
        // pointer.
        m_Bytes = other.m_Owned ? m_Storage.data() : other.m_Bytes;
        m_Size = other.m_Size;
        m_Owned = other.m_Owned;
        m_Problem = std::move(other.m_Problem);
        m_ProblemFile = std::move(other.m_ProblemFile);
        m_NameRead = std::move(other.m_NameRead);
        // Clearing the source keeps a borrowed file from being released twice.
        other.m_Bytes = nullptr;
        other.m_Size = 0;
        other.m_Owned = false;
    }
    return *this;
}

bool CBinDump::Load(const char* fileName, SUnreadFile* whyNot)
{
    Release();
    uint32_t size = 0;
    const uint8_t* bytes = CFileSystem::Instance().ReadFile(fileName, size, whyNot);
    if (!bytes)
        return false;
    m_Bytes = bytes;
    m_Size = size;
    m_Owned = false;
    m_NameRead = CFileSystem::NameOfRead(bytes, fileName);
    return true;
}

void CBinDump::Adopt(std::vector<uint8_t> bytes)
{
    Release();
    // The size is kept in 32 bits, so a longer block is refused like an empty one and the object
    // stays empty.
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return;
    m_Storage = std::move(bytes);
    m_Bytes = m_Storage.data();
    m_Size = static_cast<uint32_t>(m_Storage.size());
    m_Owned = true;
}

bool CBinDump::LoadOrBuild(const char* fileName, const std::function<bool(std::vector<uint8_t>&)>& build)
{
    if (Load(fileName))
        return true;
    std::vector<uint8_t> block;
    if (!build || !build(block))
        return false;
    Adopt(std::move(block));
    // A builder that reports success but delivers no bytes still counts as a failure.
    return !IsEmpty();
}

void CBinDump::AlignForRecords()
{
    // An address ending in 6 leaves 2 and is copied to the heap, whose blocks are suitably
    // aligned.
    if (m_Bytes && reinterpret_cast<uintptr_t>(m_Bytes) % 4 != 0) {
        // Adopt clears the name through Release, so it is saved here. The copy of the bytes is
        // complete before Release gives the file back.
        std::string name = std::move(m_NameRead);
        Adopt(std::vector<uint8_t>(m_Bytes, m_Bytes + m_Size));
        m_NameRead = std::move(name);
    }
}

// Leaves m_Problem and m_ProblemFile alone, so the message survives a failed Verify.
void CBinDump::Release()
{
    if (m_Bytes && !m_Owned)
        CFileSystem::Instance().ReleaseFile(m_Bytes);
    m_Storage.clear();
    m_Storage.shrink_to_fit();
    m_Bytes = nullptr;
    m_Size = 0;
    m_Owned = false;
    m_NameRead.clear();
}

bool CBinDump::HasMagic(const char* letters, uint8_t version) const
{
    // The size test comes first because four bytes are read: "ABC" with version 2 matches 41 42 43
    // 02.
    return m_Size >= 4 && letters && std::strlen(letters) == 3 && std::memcmp(m_Bytes, letters, 3) == 0 &&
           m_Bytes[3] == version;
}

bool CBinDump::HasMagic(const char* fourLetters) const
{
    return m_Size >= 4 && fourLetters && std::strlen(fourLetters) == 4 && std::memcmp(m_Bytes, fourLetters, 4) == 0;
}

bool CBinDump::Verify(const char* fileName, const Check& check)
{
    if (IsEmpty())
        return false;
    std::string problem = "unusable";
    m_Problem.clear();
    if (check && check(GetReader(), problem))
        return true;
    // Built before Release, which clears m_NameRead. The name of the read wins over the caller's.
    m_ProblemFile = !m_NameRead.empty() ? m_NameRead : fileName ? fileName : "dump";
    m_Problem = m_ProblemFile + " is damaged: " + problem;
    CLog::Instance().Print("resdecl", LogError, "%s", m_Problem.c_str());
    Release();
    return false;
}

bool CBinDump::WriteToFile(const char* path) const
{
    if (IsEmpty())
        return false;
    if (!path || !*path) {
        CLog::Instance().Print("resdecl", LogError, "cannot create a dump without a file name");
        return false;
    }
    // Whole or not at all: a dump cut by a crash would be refused at the next start.
    std::string error;
    // Dumps are made by the authors' tools and ship with the game: the umask decides.
    if (!platform::WriteFileAtomically(platform::ToNativeSeparators(path), m_Bytes, m_Size, error,
                                       platform::NewFileMode::kFromUmask)) {
        CLog::Instance().Print("resdecl", LogError, "cannot write %s: %s", path, error.c_str());
        return false;
    }
    return true;
}

} // namespace kt::core
