#pragma once
#include <functional>

namespace kt::graphics {

// Runs convert(first, end) over row pairs 0..pairs in bands: on the thread pool's
// workers and the calling thread together when the pool runs and the picture is large
// (rows x columns of at least kBandedPixels), else in one call on the calling thread.
// The caller takes every band no worker has started, so it never waits for a queue,
// and it may itself be a pool worker.
constexpr long kBandedPixels = 640L * 480L;
void ConvertInBands(int pairs, long pixels, const std::function<void(int first, int end)>& convert);

} // namespace kt::graphics
