#pragma once
#include <cstdint>

namespace kt::gui {

// Widget flags.
enum : uint32_t {
    WidgetHidden = 1,    // not rendered, still receives pointer events
    WidgetDisabled = 2,  // no pointer or key events, no OnUpdate
    WidgetClipped = 4,   // rendering is clipped to the widget's rectangle
    WidgetClosed = 8,    // leaves its parent at the parent's next tree update
    WidgetUnsnapped = 16 // the position is not truncated when rendering
};

// Event-mask bits: a widget whose mask has the bit hears the event in the second pass
// even outside its area (and keys); the bit also lets the dispatch into its subtree.
enum : uint32_t {
    EventChar = 1,
    EventKeyDown = 2,
    EventKeyUp = 4,
    EventMouseMove = 8,
    EventNone = 16,
    EventMouseDown = 32,
    EventMouseUp = 64,
    EventDoubleClick = 128,
    EventMouseWheel = 256,
    EventPointer1 = 512,
    EventPointer2 = 1024,
    EventPointer3 = 2048,
    EventPointer4 = 4096,
    EventPointer5 = 8192,
    EventPointer6 = 16384,
    EventPointer7 = 32768
};

// Anchors: the parent's edges a child keeps its distance to when the parent resizes.
enum : uint32_t { AnchorLeft = 1, AnchorRight = 2, AnchorTop = 4, AnchorBottom = 8, AnchorAll = 15 };

// The front-most layer; 0 asks for a layer on insertion.
constexpr uint32_t LayerFront = 0xFFFFFFFFu;

// Inner margins of a widget or layout box.
struct CInsets {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
};

} // namespace kt::gui
