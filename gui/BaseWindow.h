#pragma once
#include <boost/intrusive_ptr.hpp>

#include <string>

namespace kt::gui {

// Stand-in for the GUI's window base until the widget tree exists: an id, an owner and
// one modal child, shared through an intrusive count.
class CBaseWindow {
public:
    explicit CBaseWindow(std::string id = std::string()) : m_Id(std::move(id)) {}
    virtual ~CBaseWindow() = default;
    CBaseWindow(const CBaseWindow&) = delete;
    CBaseWindow& operator=(const CBaseWindow&) = delete;

    const std::string& GetId() const { return m_Id; }
    // The window that opened this one as its modal child; null for a root.
    CBaseWindow* GetParent() const { return m_Owner; }
    boost::intrusive_ptr<CBaseWindow> GetModalWindow() const { return m_ModalWindow; }
    void ShowModal(const boost::intrusive_ptr<CBaseWindow>& window);

private:
    friend void intrusive_ptr_add_ref(CBaseWindow* window) { ++window->m_RefCount; }
    friend void intrusive_ptr_release(CBaseWindow* window)
    {
        if (--window->m_RefCount == 0)
            delete window;
    }

    std::string m_Id;
    CBaseWindow* m_Owner = nullptr;
    boost::intrusive_ptr<CBaseWindow> m_ModalWindow;
    int m_RefCount = 0;
};

using CBaseWindowPtr = boost::intrusive_ptr<CBaseWindow>;

} // namespace kt::gui
