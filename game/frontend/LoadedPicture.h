#pragma once
#include <memory>
#include <string>

namespace kt::graphics {
class CImage;
}

namespace game {

// A PNG or JPEG picture file decoded into a texture of its own (the front end's logos
// and the more-games picture, which are no declared images). The texture goes with the
// picture.
class CLoadedPicture {
public:
    CLoadedPicture();
    ~CLoadedPicture();
    CLoadedPicture(const CLoadedPicture&) = delete;
    CLoadedPicture& operator=(const CLoadedPicture&) = delete;

    // False, with the reason, for a file that cannot be read or decoded or whose sides
    // are not both above 2 pixels: the file read (a language copy, an entry of a pack)
    // and what is wrong with it, as the image loader says it ("... is missing", "... is
    // cut short").
    bool Load(const std::string& path, std::string& error);
    void Release();

    // What kept the latest Load from showing the picture.
    enum class EProblem { None, Missing, Unreadable, TooSmall };
    EProblem GetProblem() const { return m_Problem; }

    // Null until loaded.
    kt::graphics::CImage* GetImage() const { return m_Image.get(); }

private:
    std::unique_ptr<kt::graphics::CImage> m_Image;
    EProblem m_Problem = EProblem::None;
};

} // namespace game
