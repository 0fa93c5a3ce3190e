/*
 * Turns input events and geometry into short strings, so a test can compare a whole sequence of
 * events with a list of expected lines. The window's input overrides each append one line to the
 * shared journal and then hand the event, unchanged, to the base window, whose result they return.
 * Showing and hiding go to counters instead. The journal outlives a single window, so a test
 * clears it before the events it wants to compare.
 */
#pragma once
// Windows that write what reaches them to the probes' journal, and a widget tree of
// windows built from a small GUI description.
#include "core/math/Rect.h"
#include "gui/desktop/Window.h"
#include "tests/gui/GuiTestSupport.h"

#include <cstdio>
#include <string>

namespace kt::gui::testing {

// "x,y", for comparing positions and sizes.
inline std::string Text(const core::CVector2& v)
{
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: 52 gives "52", 0.75 gives "0.75",
    // but 1234567 gives "1.23457e+06", so larger values that differ only slightly can compare
    // equal.
    std::snprintf(text, sizeof text, "%g,%g", v.X, v.Y);
    return text;
}

// "x,y w,h", for comparing rectangles.
inline std::string Text(const core::CRectF& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "%g,%g %g,%g", r.X, r.Y, r.Width, r.Height);
    return text;
}

// For "root", "down", false and (512, 384) this gives "root down p0 512,384"; callers append
// button, modifiers or delta.
inline std::string PointLine(const char* id, const char* what, bool pass, const core::CPoint& p)
{
    return std::string(id) + " " + what + " p" + (pass ? "1" : "0") + " " + std::to_string(p.X) + "," +
           std::to_string(p.Y);
}

// A dialog that journals its presses, wheel turns, keys, showing and hiding, and can
// refuse to be hidden.
class CJournalWindow : public CWindow {
public:
    // The id is copied, so it need not outlive the call, but it must not be null.
    explicit CJournalWindow(const char* id) : m_Name(id) {}

    bool AgreesToHide = true;
    int Shows = 0;
    int Hides = 0;

    bool OnMouseDown(const core::CPoint& p, int button, int modifiers, bool pass) override
    {
        // Written before the base call, so this line precedes any that the base handling causes.
        Journal().push_back(PointLine(m_Name.c_str(), "down", pass, p) + " b" + std::to_string(button) + " m" +
                            std::to_string(modifiers));
        return CWindow::OnMouseDown(p, button, modifiers, pass);
    }
    bool OnMouseUp(const core::CPoint& p, int button, int modifiers, bool pass) override
    {
        Journal().push_back(PointLine(m_Name.c_str(), "up", pass, p) + " b" + std::to_string(button));
        return CWindow::OnMouseUp(p, button, modifiers, pass);
    }
    bool OnDoubleClick(const core::CPoint& p, int modifiers, bool pass) override
    {
        Journal().push_back(PointLine(m_Name.c_str(), "double", pass, p));
        return CWindow::OnDoubleClick(p, modifiers, pass);
    }
    bool OnMouseMove(const core::CPoint& p, int modifiers, bool pass) override
    {
        Journal().push_back(PointLine(m_Name.c_str(), "move", pass, p));
        return CWindow::OnMouseMove(p, modifiers, pass);
    }
    bool OnMouseWheel(const core::CPoint& p, int delta, int modifiers, bool pass) override
    {
        Journal().push_back(PointLine(m_Name.c_str(), "wheel", pass, p) + " d" + std::to_string(delta));
        return CWindow::OnMouseWheel(p, delta, modifiers, pass);
    }
    bool OnKeyDown(int key, int modifiers, int keyData, bool pass) override
    {
        // Here the pass comes last, as in "root keydown 10019 m5 p0"; keyData is left out.
        Journal().push_back(m_Name + " keydown " + std::to_string(key) + " m" + std::to_string(modifiers) + " p" +
                            (pass ? "1" : "0"));
        return CWindow::OnKeyDown(key, modifiers, keyData, pass);
    }
    bool OnChar(char16_t character, int modifiers, int keyData, bool pass) override
    {
        Journal().push_back(m_Name + " char " + std::to_string(int(character)));
        return CWindow::OnChar(character, modifiers, keyData, pass);
    }
    void OnShow() override
    {
        ++Shows;
        CWindow::OnShow();
    }
    bool OnHide() override
    {
        // Counts refused attempts too.
        ++Hides;
        // The base's own answer is dropped; AgreesToHide alone decides.
        CWindow::OnHide();
        return AgreesToHide;
    }

private:
    std::string m_Name;
};

using CJournalWindowPtr = boost::intrusive_ptr<CJournalWindow>;

} // namespace kt::gui::testing
