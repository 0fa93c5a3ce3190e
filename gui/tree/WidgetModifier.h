#pragma once
#include "gui/tree/RefCountedObj.h"

#include <boost/intrusive_ptr.hpp>

namespace kt::gui {

class CBaseWidget;

// An object attached to a widget that acts around its rendering and once per frame
// (window show and hide effects). A finished modifier is dropped at the widget's next
// tree update.
class CWidgetModifier : public misc::CRefCountedObj {
public:
    // Once, when added to the widget.
    virtual void Attach(CBaseWidget& widget) = 0;
    // Once per frame.
    virtual void Update(CBaseWidget& widget) = 0;
    virtual void BeginRender(CBaseWidget& widget) = 0;
    virtual void EndRender(CBaseWidget& widget) = 0;

    bool IsFinished() const { return m_Finished; }

protected:
    void SetFinished() { m_Finished = true; }

private:
    bool m_Finished = false;
};

using CWidgetModifierPtr = boost::intrusive_ptr<CWidgetModifier>;

} // namespace kt::gui
