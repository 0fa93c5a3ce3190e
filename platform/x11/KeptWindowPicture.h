#pragma once
struct SDL_Window;

namespace kt::platform {

// What a window shows, kept by the display server, to be put back where the window is
// exposed while its program draws nothing (a box of its own waits): without a compositor
// nobody keeps a window's picture while another window lies over it.
class CKeptWindowPicture {
public:
    // Keeps what the window shows now; nothing where it is on no X display.
    explicit CKeptWindowPicture(SDL_Window* window);
    ~CKeptWindowPicture();
    CKeptWindowPicture(const CKeptWindowPicture&) = delete;
    CKeptWindowPicture& operator=(const CKeptWindowPicture&) = delete;

    bool IsKept() const { return m_Pixmap != 0; }
    // The picture over the window again.
    void PutBack();

private:
    SDL_Window* m_Window;
    unsigned long m_Pixmap = 0;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace kt::platform
