#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kt::core {

class CDeclarationValues;

// Builds clip blocks from clip XML, one work block per clip. Clips are kept by id; a
// later clip of the same id replaces an earlier one. Declarations that do not fit the
// stored layout (too many sub-records, sub-records out of order, a clip beyond the work
// block, values too long) are logged and refused without writing outside the block.
class ClipsLoader {
public:
    static constexpr uint32_t kWorkBlockSize = 262144;

    // Parses one document; false when it is not readable XML. Clips finished before a
    // failure are kept. openAtEnd, when given, receives how many elements the text left open.
    bool Parse(const char* xml, uint32_t length, int* openAtEnd = nullptr);
    // The same, values telling the numbers it cannot read (the other logs them as of the
    // source file).
    bool Parse(const char* xml, uint32_t length, int* openAtEnd, CDeclarationValues& values);
    // Takes the clips of later, which replace those of the same ids.
    void Add(const ClipsLoader& later);
    // The file the clips of the next Parse come from.
    void SetSource(std::string file) { m_Source = std::move(file); }

    const std::map<std::string, std::vector<uint8_t>>& GetClips() const { return m_Clips; }
    // The file each clip was last declared in, by id.
    const std::map<std::string, std::string>& GetSources() const { return m_Sources; }
    // The CLP 2 dump of every clip parsed so far.
    std::vector<uint8_t> MakeDump() const;

private:
    std::map<std::string, std::vector<uint8_t>> m_Clips; // byte order of the ids
    std::map<std::string, std::string> m_Sources;
    std::string m_Source;
};

} // namespace kt::core
