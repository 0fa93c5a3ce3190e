/*
 * Turns command records into running commands and reads their arguments. The factory tells groups
 * from named commands by the record's kind; groups call the factory again for their children, so
 * nesting follows the records. Child records lie one behind another after the group's own record,
 * and each one's ByteSize leads to the next. Since a command may finish in its constructor, and
 * the factory may return null, both groups test for these cases before they keep a child.
 */
#include "qe/scripts/Commands.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/text/WholeNumber.h"
#include "qe/objects/GroupObject.h"
#include "qe/world/Level.h"
#include "qe/world/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/BuiltinCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace qe::scripts {

// "hall/box.lid" is cut into the scene "hall", the object "box" and the child "lid". Without a
// slash the search stays in the command's own scene.
CSceneObject* CCommandBase::FindObject(const char* path) const
{
    if (!path || !m_Scene)
        return nullptr;
    const CScene* scene = m_Scene;
    const char* rest = path;
    if (const char* slash = std::strchr(path, '/')) {
        // Another scene can be reached only through the level of the command's scene; without a
        // level the path finds nothing.
        scene = m_Scene->GetLevel() ? m_Scene->GetLevel()->FindScene(std::string(path, slash).c_str()) : nullptr;
        rest = slash + 1;
    }
    if (!scene)
        return nullptr;
    // The dot is sought behind the slash, so one in the scene's name does no harm. Only the first
    // dot cuts: "a.b.c" asks the group "a" for "b.c".
    const char* dot = std::strchr(rest, '.');
    if (!dot)
        return scene->FindObject(rest);
    CSceneObject* parent = scene->FindObject(std::string(rest, dot).c_str());
    // Only groups have children here, and the test also makes the cast below valid.
    if (!parent || parent->GetType() != CSceneObject::TypeGroup)
        return nullptr;
    return static_cast<CGroupObject*>(parent)->FindChild(dot + 1);
}

uint32_t GetArgumentCount(const SNamedCommandRecord& record)
{
    return record.ArgumentCount;
}

const char* GetArgument(const SNamedCommandRecord& record, uint32_t index)
{
    // The empty text for a missing argument has no leading number, so the number readers answer it
    // with their fallback.
    return index < record.ArgumentCount ? record.GetArguments()[index].Value.GetText() : "";
}

namespace {

// What an argument's leading number was followed by, if there was one.
enum class ELeading { None, Whole, Trailing };

// Reads the leading number of an argument as the C conversions do (strtod, strtol):
// text after it is dropped with a warning naming the command; only an argument with no
// leading number (or one out of range) takes the fallback.
template <typename T, typename Convert>
T ReadLeadingNumber(const SNamedCommandRecord& record, uint32_t index, T fallback, const char* kind, Convert convert)
{
    const char* text = GetArgument(record, index);
    T value{};
    const ELeading read = convert(text, value);
    std::ostringstream shownText;
    // The stream lets one template print both doubles and integers. Its default of six significant
    // digits affects only the log: 1234567.0 is shown as 1.23457e+06 but returned in full.
    shownText << (read != ELeading::None ? value : fallback);
    const std::string shown = shownText.str();
    if (read == ELeading::None) {
        // The position is logged counting from 1, while index counts from 0.
        kt::core::CLog::Instance().Print("script", kt::core::LogError,
                                         "command \"%s\": argument %u \"%s\" is not %s; %s is taken",
                                         record.Name.GetText(), index + 1, text, kind, shown.c_str());
        return fallback;
    }
    if (read == ELeading::Trailing)
        kt::core::CLog::Instance().Print("script", kt::core::LogWarning,
                                         "command \"%s\": argument %u \"%s\" has text after its number; %s is taken",
                                         record.Name.GetText(), index + 1, text, shown.c_str());
    return value;
}

} // namespace

double GetNumberArgument(const SNamedCommandRecord& record, uint32_t index, double fallback)
{
    return ReadLeadingNumber<double>(record, index, fallback, "a number", [](const char* text, double& out) {
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would otherwise reject a good number.
        errno = 0;
        out = std::strtod(text, &end);
        // An unmoved end means no number was read. The last test refuses "inf" and "nan", which
        // strtod accepts.
        if (end == text || errno == ERANGE || !std::isfinite(out))
            return ELeading::None;
        // Blanks after the number are no trailing text: "1500 " is Whole, "1500ms" is Trailing.
        while (*end == ' ' || *end == '\t')
            ++end;
        return *end == '\0' ? ELeading::Whole : ELeading::Trailing;
    });
}

int32_t GetIntegerArgument(const SNamedCommandRecord& record, uint32_t index, int32_t fallback)
{
    return ReadLeadingNumber<int32_t>(record, index, fallback, "an integer", [](const char* text, int32_t& out) {
        const kt::core::SWholeNumber number = kt::core::ParseWholeNumber(text, INT32_MIN, INT32_MAX);
        // The value is stored before the outcome is judged; for None the caller drops it and takes
        // the fallback.
        out = static_cast<int32_t>(number.Value);
        return number.IsWhole()                                      ? ELeading::Whole
               : number.Outcome == kt::core::EWholeNumber::TrailingText ? ELeading::Trailing
                                                                        : ELeading::None;
    });
}

// Nothing ties this list to the constructor's registrations, so a new built-in has to be added to
// both, and the array size changed here and in the header.
const char* const CCommandFactory::kBuiltinNames[6] = {"hide",       "show",           "sleep",
                                                       "play_sound", "play_animation", "stop_video"};

namespace {

// Any command class with the usual three constructor arguments fits. The pointer comes from new
// and passes to the caller of Create.
template <typename T>
CCommandFactory::Creator MakeCreator()
{
    return [](const SNamedCommandRecord& record, CScene* scene, void* owner) -> CCommandBase* {
        return new T(record, scene, owner);
    };
}

} // namespace

CCommandFactory::CCommandFactory()
{
    Register("hide", MakeCreator<CHideCommand>());
    Register("show", MakeCreator<CShowCommand>());
    Register("sleep", MakeCreator<CSleepCommand>());
    Register("play_sound", MakeCreator<CPlaySoundCommand>());
    Register("play_animation", MakeCreator<CPlayAnimationCommand>());
    Register("stop_video", MakeCreator<CStopVideoCommand>());
}

CCommandFactory& CCommandFactory::Instance()
{
    // Built on the first call, so the built-ins are registered before anyone can reach Create or
    // Register.
    static CCommandFactory instance;
    return instance;
}

void CCommandFactory::Register(const char* name, Creator creator)
{
    // Empty creators are refused, so Create can call whatever it finds in the map. A refused call
    // leaves an earlier creator in place.
    if (name && creator)
        m_Creators[name] = std::move(creator);
}

void CCommandFactory::Unregister(const char* name)
{
    if (name)
        m_Creators.erase(name);
}

bool CCommandFactory::IsRegistered(const char* name) const
{
    return name && m_Creators.count(name) != 0;
}

CCommandBase* CCommandFactory::Create(const SCommandHeader* record, CScene* scene, void* ownerContext) const
{
    if (!record)
        return nullptr;
    switch (record->Kind) {
    case CommandKindParallel:
        return new CParallelCommand(reinterpret_cast<const SCommandGroupRecord*>(record), scene, ownerContext);
    case CommandKindSequence:
        return new CSequenceCommand(reinterpret_cast<const SCommandGroupRecord*>(record), scene, ownerContext);
    default:
        break;
    }
    // Every kind other than the two groups is read as a named record.
    const auto& named = *reinterpret_cast<const SNamedCommandRecord*>(record);
    const auto found = m_Creators.find(named.Name.GetText());
    if (found == m_Creators.end()) {
        kt::core::ShowMessageBoxFormat("Error", "Command is not registered: '%s'", named.Name.GetText());
        return nullptr;
    }
    return found->second(named, scene, ownerContext);
}

CSequenceCommand::CSequenceCommand(const SCommandGroupRecord* record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext), m_Next(reinterpret_cast<const uint8_t*>(record + 1)),
      m_Left(record->ChildCount)
{
    // StartNext reads a record before it looks at the count, so it may be called only while
    // children are left.
    if (m_Left > 0)
        StartNext();
    else
        SetFinished();
}

void CSequenceCommand::StartNext()
{
    // A loop passes over children that are null or finish at creation, all in one call. With an
    // instant hide, a sleep and a show, m_Left goes from 3 to 2 and the call returns with the
    // sleep running.
    for (;;) {
        const auto* child = reinterpret_cast<const SCommandHeader*>(m_Next);
        m_Current.reset(CCommandFactory::Instance().Create(child, GetScene(), GetOwnerContext()));
        // Moved on before the child is judged, so m_Next already points behind the running child
        // when StartNext is called again.
        m_Next += child->ByteSize;
        if (m_Current && !m_Current->IsFinished())
            return;
        m_Current.reset();
        // m_Left includes the current child and drops only when that child is done.
        if (--m_Left <= 0) {
            SetFinished();
            return;
        }
    }
}

void CSequenceCommand::Update()
{
    if (IsFinished() || !m_Current)
        return;
    m_Current->Update();
    if (!m_Current->IsFinished())
        return;
    m_Current.reset();
    if (--m_Left <= 0)
        SetFinished();
    else
        StartNext();
}

CParallelCommand::CParallelCommand(const SCommandGroupRecord* record, CScene* scene, void* ownerContext)
    : CCommandBase(scene, ownerContext)
{
    const uint8_t* next = reinterpret_cast<const uint8_t*>(record + 1);
    for (int32_t i = 0; i < record->ChildCount; ++i) {
        const auto* child = reinterpret_cast<const SCommandHeader*>(next);
        next += child->ByteSize;
        // All children are created here in record order, so their immediate effects come before
        // any child's first Update.
        std::unique_ptr<CCommandBase> command(CCommandFactory::Instance().Create(child, scene, ownerContext));
        if (command && !command->IsFinished())
            m_Running.push_back(std::move(command));
    }
    if (m_Running.empty())
        SetFinished();
}

void CParallelCommand::Update()
{
    if (IsFinished())
        return;
    for (size_t i = 0; i < m_Running.size();) {
        m_Running[i]->Update();
        // Erasing moves the next child to position i, so i stays put; otherwise that child would
        // miss its Update this frame.
        if (m_Running[i]->IsFinished())
            m_Running.erase(m_Running.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    if (m_Running.empty())
        SetFinished();
}

} // namespace qe::scripts
