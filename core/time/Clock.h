#pragma once
#include <functional>

namespace kt::core {

// The millisecond source behind game time. The monotonic clock stands in for the
// multimedia timer; tests hand in their own source and drive it without sleeping.
class CClock {
public:
    using Source = std::function<double()>; // milliseconds, any origin

    // Takes the source (the monotonic clock when empty) and starts counting from now.
    void Init(Source source = nullptr);
    // Milliseconds since Init.
    double Now() const;
    void Shutdown();

private:
    Source m_Source;
    double m_Start = 0.0;
};

} // namespace kt::core
