// ktsoundgen: Ogg Vorbis sounds (tones, note sequences, noise bursts) from the command line.
#include <iostream>

#include "tools/soundgen/SoundGenCommand.h"

int main(int argc, char** argv)
{
    return kt::tools::RunSoundGen(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
