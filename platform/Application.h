// The application object: event pump, program end, screen-wide mouse
// pointer, the program's folder, name and version.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Gives the event queue one turn: every pending event is handled.
void DoEvents();

// Called after each turn of DoEvents; tests script their clicks here.
void SetPumpHook(std::function<void()> hook);

// Ends the program at once, from any depth of handlers and event pumps:
// no further code of the program runs. Files written before stay.
[[noreturn]] void End();

// Tests replace the process exit; the hook must not return (it may throw
// ProgramEnd, which no handler of the program catches).
struct ProgramEnd {};
void SetEndHook(std::function<void()> hook);

// Cleanup that runs when the program ends (scratch folder removal).
void AtProgramEnd(std::function<void()> cleanup);

// Screen-wide mouse pointer: 0 default, 11 hourglass.
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerHourglass = 11;
void SetScreenMousePointer(int pointerCode);
int ScreenMousePointer();

// The folder of the executable (no trailing "/" unless it is "/") and the
// executable's file name without extension.
std::string ProgramFolder();
std::string ExecutableName();

// The program's version numbers, major.minor.revision, as the build gives them.
int AppMajor();
int AppMinor();
int AppRevision();

}  // namespace platform
