#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qe {

// An image object of the quest whose "image_id" names no declared texture: it would be
// drawn as nothing, and what lies under it taken for the scene.
struct SUndeclaredImage {
    std::string Level;
    std::string Scene;
    std::string Object;
    std::string ImageId;

    // "<file>: level "L", scene "S", image "O" names the texture "I", which no texture
    // declaration holds".
    std::string Describe(const char* file) const;
};

// Every image object of a checked quest image (groups included) whose image_id is not
// empty and not declared, each texture name once, at its first use.
std::vector<SUndeclaredImage> FindUndeclaredImages(const uint8_t* image, uint32_t size,
                                                   const std::function<bool(const char*)>& isDeclared);

} // namespace qe
