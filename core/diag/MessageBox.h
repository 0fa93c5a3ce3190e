#pragma once
#include <string>

// Errors a user should see: always logged first on the channel "message", shown as a
// box only while boxes are not suppressed (they are suppressed from the start).
namespace kt::core {

// True when the box was shown and answered (not suppressed, not left unanswered).
bool ShowMessageBox(const char* caption, const char* message);
void ShowMessageBoxW(const char16_t* caption, const char16_t* message);
void ShowMessage(const char* message);
void ShowMessageW(const char16_t* message);

// What the user asked for and must learn failed (a link clicked, say): logged as above,
// written to standard error, and shown as a box even while boxes are suppressed.
void TellUser(const char* caption, const char* message);

// A box the game draws itself: logged as the boxes above are, shown by its window.
void LogDrawnBox(const char* caption, const char* message);

// Formats into 2048 characters (cut to fit) and shows the result.
void ShowMessageBoxFormat(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ShowMessageBoxFormatW(const char16_t* caption, const char16_t* format, ...);

void SetMessageBoxesSuppressed(bool suppressed);
bool AreMessageBoxesSuppressed();

} // namespace kt::core
