#pragma once
// Where a test program finds its files in this build. Written by CMake into one source of
// the program's own (tests/support/TestPaths.cpp.in), so that no other object's command
// line names the clone's folders and a fresh clone builds them from the compiler cache.

namespace kt::test {

// The test data beside the tests' sources (tests/data).
const char* TestDataDir();
// The demo game's sources (demo/).
const char* DemoDir();
// The build's folder, where the demo game is assembled.
const char* BuildDir();
// The videos the build made for the tests; empty where it made none (no ffmpeg).
const char* VideoFixtureDir();

} // namespace kt::test
