/*
 * Fills a needs record owned by the caller with the objects a mini-game binds and the faults found
 * in its parameters. Records are appended in call order, nearly all of them through one private
 * method that stores empty text for a scene or group that was not given. An amendment always goes
 * to the object at the back of the list, so it must directly follow the call that appended that
 * object.
 */
#include "game/minigames/needs/NeedsBuilder.h"

#include "core/text/WholeNumber.h"

namespace game::needs {

void CNeedsBuilder::Add(const std::string& scene, const std::string& group, const std::string& name, ENeededKind kind)
{
    SNeededObject object;
    object.Scene = scene;
    object.Group = group;
    object.Name = name;
    object.Kind = kind;
    m_Needs.Objects.push_back(object);
}

void CNeedsBuilder::Object(const std::string& name, ENeededKind kind)
{
    Add("", "", name, kind);
}

void CNeedsBuilder::Child(const std::string& group, const std::string& name, ENeededKind kind)
{
    Add("", group, name, kind);
}

void CNeedsBuilder::ChildOfEither(const std::string& group, const std::string& other, const std::string& name,
                                  ENeededKind kind)
{
    Add("", group, name, kind);
    m_Needs.Objects.back().OtherGroup = other;
}

// The group is recorded before its children, so a run with first above last still asks for the
// group alone. Prefix "a_" with 1 to 3 gives the group, then a_1, a_2 and a_3 in it.
void CNeedsBuilder::Children(const std::string& group, const std::string& prefix, int first, int last,
                             ENeededKind kind, const std::string& suffix)
{
    Object(group, ENeededKind::Group);
    for (int n = first; n <= last; ++n)
        Child(group, prefix + std::to_string(n) + suffix, kind);
}

void CNeedsBuilder::Numbered(const std::string& prefix, int first, int last, ENeededKind kind,
                             const std::string& suffix)
{
    for (int n = first; n <= last; ++n)
        Object(prefix + std::to_string(n) + suffix, kind);
}

// Only the first slash splits: "hall/door" gives scene "hall" and name "door", while "a/b/c" keeps
// "b/c" as the name.
void CNeedsBuilder::PathObject(const std::string& path, ENeededKind kind)
{
    const size_t slash = path.find('/');
    if (slash == std::string::npos)
        Add("", "", path, kind);
    else
        Add(path.substr(0, slash), "", path.substr(slash + 1), kind);
}

void CNeedsBuilder::NameHolds(const std::string& part)
{
    SNeededObject object;
    object.Name = part;
    object.NameHolds = true;
    m_Needs.Objects.push_back(object);
}

void CNeedsBuilder::Fault(const std::string& text)
{
    SArgumentFault fault;
    fault.Text = text;
    m_Needs.Faults.push_back(fault);
}

void CNeedsBuilder::Faults(const std::vector<SArgumentFault>& faults)
{
    m_Needs.Faults.insert(m_Needs.Faults.end(), faults.begin(), faults.end());
}

// Needs at least one object added before it. After a numbered run it marks only the run's last
// object.
void CNeedsBuilder::LastOptional()
{
    m_Needs.Objects.back().Optional = true;
}

// On failure value is left as it was, so a default set by the caller survives.
bool CNeedsBuilder::ToNumber(const std::string& text, int low, int high, int& value)
{
    const kt::core::SWholeNumber number = kt::core::ParseWholeNumber(text, low, high);
    if (number.IsWhole())
        value = static_cast<int>(number.Value);
    return number.IsWhole();
}

} // namespace game::needs
