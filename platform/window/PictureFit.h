#pragma once

// Where a picture shows in an area of another shape: whole, in proportion, centred, with
// bars on the two other sides. The renderer's fit of the game's screen onto its frame
// follows it, and the pointer's mapping takes that fit, so that a click lands on what is
// drawn under it.
namespace kt::platform {

struct SPictureArea {
    float X = 0.0f, Y = 0.0f, Width = 0.0f, Height = 0.0f;
};

// A picture of pictureWidth x pictureHeight in an area of areaWidth x areaHeight, as large
// as fits; a ratio within 0.001 of the area's fills it. Sizes of 0 fill the area.
SPictureArea FitInProportion(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

} // namespace kt::platform
