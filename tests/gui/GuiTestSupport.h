#pragma once
#include "core/settings/SettingsGroup.h"
#include "gui/layout/LayoutBox.h"
#include "gui/tree/Widget.h"
#include "gui/layout/WidgetFactory.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace kt::gui::testing {

// What the probes heard, one line per call: "<id> <what> p<pass> <x>,<y>".
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

inline std::string Line(const CBaseWidget& widget, const char* what, bool pass, const core::CPoint& p)
{
    return std::string(widget.GetId().GetText()) + " " + what + " p" + (pass ? "1" : "0") + " " +
           std::to_string(p.X) + "," + std::to_string(p.Y);
}

// A widget kind for tests: it writes every pointer and key call to the journal, passes
// the event on to its own children, and answers Takes. Its test keys "pref_w" and
// "pref_h" give its preferred size.
class CProbeWidget : public CWidget {
public:
    explicit CProbeWidget(const char* id = "", uint32_t layer = 0, uint32_t mask = 0) : CWidget(id, layer, mask) {}

    bool Takes = true;
    core::CVector2 Preferred;
    int Updates = 0;
    std::vector<std::string> FlagChanges;

    core::CVector2 GetPreferredSize() const override { return Preferred; }
    void Load(const core::CSettingsGroup& instance, const core::CSettingsGroup& templates) override
    {
        CWidget::Load(instance, templates);
        instance.Read("pref_w", Preferred.X);
        instance.Read("pref_h", Preferred.Y);
    }
    bool OnMouseDown(const core::CPoint& p, int button, int modifiers, bool pass) override
    {
        Journal().push_back(Line(*this, "down", pass, p));
        return CWidget::OnMouseDown(p, button, modifiers, pass) || Takes;
    }
    bool OnMouseMove(const core::CPoint& p, int modifiers, bool pass) override
    {
        Journal().push_back(Line(*this, "move", pass, p));
        return CWidget::OnMouseMove(p, modifiers, pass) || Takes;
    }
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override
    {
        Journal().push_back(std::string(GetId().GetText()) + " key " + std::to_string(key));
        CWidget::OnKeyDown(key, modifiers, keyData, pass);
        return Takes;
    }
    void OnUpdate() override { ++Updates; }
    void OnHiddenChanged(bool hidden) override { FlagChanges.push_back(hidden ? "hidden" : "shown"); }
    void OnDisabledChanged(bool disabled) override { FlagChanges.push_back(disabled ? "disabled" : "enabled"); }
};

using CProbePtr = boost::intrusive_ptr<CProbeWidget>;

// Stands where a window would: the top of a tree, with no parent of its own. It keeps
// the events and focus requests that climb to it.
class CTestRoot : public CBaseWidget {
public:
    explicit CTestRoot(const char* id = "root") : CBaseWidget(id) {}

    struct CHeard {
        std::string Name;
        CWidget* Sender;
    };
    std::vector<CHeard> Events;
    CWidget* FocusRequest = nullptr;

    core::CVector2 GetGlobalPosition(bool includeWindows) const override
    {
        return includeWindows ? m_Position : core::CVector2();
    }
    void OnEvent(const char* name, CWidget* sender) override { Events.push_back({name, sender}); }
    void SetFocusedWidget(CWidget* widget) override { FocusRequest = widget; }

    // The names heard, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const CHeard& heard : Events)
            names.push_back(heard.Name);
        return names;
    }
    // The names heard since the last take.
    std::vector<std::string> TakeNames()
    {
        std::vector<std::string> names = Names();
        Events.clear();
        return names;
    }
    // How many events of that name were heard, from sender when one is given.
    size_t Count(const std::string& name, const CWidget* sender = nullptr) const
    {
        size_t count = 0;
        for (const CHeard& heard : Events)
            count += heard.Name == name && (!sender || heard.Sender == sender);
        return count;
    }
};

using CTestRootPtr = boost::intrusive_ptr<CTestRoot>;

// Registers the probe kind once for the whole test program.
inline void RegisterProbeKind()
{
    CWidgetFactory::Instance().Register("probe_widget", []() -> CWidget* { return new CProbeWidget(); });
}

// Parses documents, one a string, into a fresh settings root, as the application merges
// its XML files.
inline core::CSettingsGroupPtr ParseSettings(const std::vector<std::string>& documents)
{
    core::CSettingsGroupPtr root(new core::CSettingsGroup());
    for (const std::string& body : documents) {
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
        root->ParseXml(text.data(), static_cast<uint32_t>(text.size()));
    }
    return root;
}

// A probe by its id, anywhere under root.
inline CProbeWidget* Probe(CBaseWidget& root, const char* id)
{
    return static_cast<CProbeWidget*>(root.FindChild(id, true).get());
}

} // namespace kt::gui::testing
