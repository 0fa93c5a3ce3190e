#pragma once

namespace kt::graphics {
class CRenderer;
}

namespace kt::gui {

// Stand-in for the input recorder until replay files are written: it never records.
class CInputRecorder {
public:
    static CInputRecorder& Instance();

    bool IsRecording() const { return false; }
    void DrawIndicator(graphics::CRenderer& renderer) {}

private:
    CInputRecorder() = default;
};

} // namespace kt::gui
