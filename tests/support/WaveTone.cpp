// How loud one tone gets in a wave file: the highest amplitude of a sine of the given
// frequency over windows of the first channel, so an end-to-end run can tell whether a
// sound it knows by its pitch was heard.
//   kt_wave_tone FILE FREQUENCY WINDOW_MS
#include "tests/support/WaveFile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kt_wave_tone FILE FREQUENCY WINDOW_MS\n");
        return 2;
    }
    const double frequency = std::atof(argv[2]);
    const double windowMs = std::atof(argv[3]);
    kt::test::SWave wave;
    if (!kt::test::ReadWave(argv[1], wave)) {
        std::fprintf(stderr, "kt_wave_tone: %s is not a wave file this tool reads\n", argv[1]);
        return 1;
    }
    const size_t window = static_cast<size_t>(windowMs * wave.Rate / 1000.0);
    if (frequency <= 0.0 || window == 0) {
        std::fprintf(stderr, "kt_wave_tone: the frequency and the window must be above 0\n");
        return 2;
    }
    double loudest = 0.0;
    // Half-window steps, so a short sound is not split between two windows.
    for (size_t from = 0; from + window <= wave.Frames(); from += window / 2 + 1) {
        const double amplitude = wave.ToneAmplitude(frequency, from, from + window);
        loudest = amplitude > loudest ? amplitude : loudest;
    }
    std::printf("%.4f\n", loudest);
    return 0;
}
