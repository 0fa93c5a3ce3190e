#pragma once
// How a mini-game's entry of the needs table says what it binds and what its parameters
// must give: objects by name, numbered runs of them, and the faults found in the values.
#include "game/minigames/needs/ArgumentReading.h"
#include "game/minigames/needs/MinigameNeeds.h"

#include <string>
#include <vector>

namespace game::needs {

constexpr ENeededKind kArea = ENeededKind::Area;
constexpr ENeededKind kGroup = ENeededKind::Group;
constexpr ENeededKind kImage = ENeededKind::Image;
constexpr ENeededKind kClip = ENeededKind::Clip;
constexpr ENeededKind kVideo = ENeededKind::Video;
constexpr ENeededKind kAny = ENeededKind::Any;

class CNeedsBuilder {
public:
    CNeedsBuilder(const SParameterList& parameters, SMinigameNeeds& needs) : m_Parameters(parameters), m_Needs(needs) {}

    // A top-level object of the block's scene.
    void Object(const std::string& name, ENeededKind kind);
    // A group of the scene and, in it, the children named prefix + n + suffix for n in
    // [first, last].
    void Children(const std::string& group, const std::string& prefix, int first, int last, ENeededKind kind,
                  const std::string& suffix = "");
    void Child(const std::string& group, const std::string& name, ENeededKind kind);
    // A child of one group or of the other.
    void ChildOfEither(const std::string& group, const std::string& other, const std::string& name, ENeededKind kind);
    // Top-level objects prefix + n + suffix for n in [first, last].
    void Numbered(const std::string& prefix, int first, int last, ENeededKind kind, const std::string& suffix = "");
    // An object of another scene of the level ("scene/object"), or of the block's own.
    void PathObject(const std::string& path, ENeededKind kind);
    void NameHolds(const std::string& part);
    // The object added last is one the mini-game is played without.
    void LastOptional();
    void Fault(const std::string& text);
    // The faults of the puzzle's own reading of its arguments.
    void Faults(const std::vector<SArgumentFault>& faults);
    void ReadsSkipTimes() { m_Needs.ReadsSkipTimes = true; }
    // The puzzle's own reading of its arguments (read: a Read...Arguments function), its
    // faults taken: what it read.
    template <typename Read>
    auto ReadArguments(Read read)
    {
        CArgumentReading reading(m_Parameters);
        auto arguments = read(reading);
        Faults(reading.Faults());
        return arguments;
    }

    const SParameterList& Parameters() const { return m_Parameters; }
    // A whole decimal number within [low, high].
    static bool ToNumber(const std::string& text, int low, int high, int& value);

private:
    void Add(const std::string& scene, const std::string& group, const std::string& name, ENeededKind kind);

    const SParameterList& m_Parameters;
    SMinigameNeeds& m_Needs;
};

} // namespace game::needs
