#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt::core {

// One thing wrong with a declaration file: the file as it was read (a language copy
// when that was the one) and what is wrong with it.
struct SDeclarationProblem {
    std::string File;
    std::string What; // "is empty", "ends inside 1 open elements (...) ..."
    int Line = 0;     // the line of the file it is on, 0 for the file as a whole
    // "<file> <what>", or "<file>:<line>: <what>".
    std::string Text() const;
};

// What reading one kind of declarations found wrong. Every kind reports the same way: a
// problem is logged as an error on the kind's channel the moment it is found (errors
// reach standard error too) and kept, so that the authors' tools refuse what the game
// tells and plays on, and the game can name it in a box.
class CDeclarationProblems {
public:
    explicit CDeclarationProblems(const char* channel) : m_Channel(channel) {}

    void Report(std::string file, std::string what);
    // A problem of one line of the file.
    void Report(std::string file, int line, std::string what);
    // A problem logged where it was found (a dump's check logs its own words).
    void Keep(std::string file, std::string what);
    void Clear() { m_Problems.clear(); }

    bool IsEmpty() const { return m_Problems.empty(); }
    const std::vector<SDeclarationProblem>& Get() const { return m_Problems; }
    // The first problem's text; empty when there is none.
    std::string FirstText() const { return m_Problems.empty() ? std::string() : m_Problems.front().Text(); }

private:
    const char* m_Channel;
    std::vector<SDeclarationProblem> m_Problems;
};

// One declaration source file, whole in memory while the object lives: read through the
// file system (packs, the language folder, the disk), or mapped straight from the disk
// as the clip and particle files are.
class CDeclarationSource {
public:
    enum class EFrom { FileSystem, Disk };

    CDeclarationSource(const char* file, EFrom from);
    ~CDeclarationSource();
    CDeclarationSource(const CDeclarationSource&) = delete;
    CDeclarationSource& operator=(const CDeclarationSource&) = delete;

    // True when there is text to parse. A file that is there and cannot be read (empty,
    // a folder, no permission) is reported; a missing one only when reportMissing.
    bool Open(CDeclarationProblems& problems, bool reportMissing);
    bool IsMissing() const { return m_Missing; }

    const char* GetText() const { return reinterpret_cast<const char*>(m_Bytes); }
    uint32_t GetSize() const { return m_Size; }
    // The file as it was read: a language copy's path when that was the one.
    std::string GetName() const;

    // After the parse: what the parser read may be used only when it could read the
    // text and the document's root is one of roots; both are reported otherwise. A text
    // that ends inside an open element is reported too, and what it held may be used.
    bool CheckParse(bool parsed, int openAtEnd, const std::vector<const char*>& roots,
                    CDeclarationProblems& problems) const;

private:
    std::string m_File;
    EFrom m_From;
    const uint8_t* m_Bytes = nullptr;
    uint32_t m_Size = 0;
    bool m_Missing = false;
};

} // namespace kt::core
