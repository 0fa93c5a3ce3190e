#pragma once
#include "core/strings/NameString.h"

#include <memory>

namespace Loki {
template <class T>
struct CreateUsingNew;
}

namespace kt::gui {

class CWidget;

// Makes widgets by the name of their kind ("button_widget", ...), as the layout loader
// meets them in the GUI description. Names are compared exactly. Filled at start-up,
// read afterwards; main thread only.
class CWidgetFactory {
public:
    // A new widget of the kind, held by no pointer yet.
    using Creator = CWidget* (*)();

    static CWidgetFactory& Instance();

    // False, keeping the first creator, when the name is taken.
    bool Register(const core::CNameString88& name, Creator creator);
    bool IsRegistered(const core::CNameString88& name) const;
    // Null, with a log line, for a name that was never registered.
    CWidget* Create(const core::CNameString88& name);

    CWidgetFactory(const CWidgetFactory&) = delete;
    CWidgetFactory& operator=(const CWidgetFactory&) = delete;

private:
    friend struct Loki::CreateUsingNew<CWidgetFactory>;
    class CImpl;

    CWidgetFactory();
    ~CWidgetFactory();

    std::unique_ptr<CImpl> m_Impl;
};

// Registers the standard widget kinds with the factory; the application calls it once.
void RegisterStandardWidgets();

} // namespace kt::gui
