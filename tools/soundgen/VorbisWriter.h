#pragma once
#include <string>
#include <vector>

namespace kt::tools {

// Encodes interleaved samples (-1 to 1) as one Ogg Vorbis stream at a VBR quality
// (-0.1 to 1). False with the reason in error.
bool EncodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality, std::string& out,
                  std::string& error);

// A sine of the frequency at the amplitude, every channel alike.
std::vector<float> MakeTone(double frequency, double amplitude, double seconds, int channels, int rate);

} // namespace kt::tools
