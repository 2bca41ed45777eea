// The main of every test program that makes the program's widgets (library
// pellimo_test_main). It makes the one QApplication of the run before the
// first test and deletes it after the last, before Qt's own statics go; and
// after every test it puts the program's process-wide hooks back to none, so
// that no test runs with another's. The program's settings go to a
// configuration folder of the run's own ($XDG_CONFIG_HOME), set again after
// every test, never to the user's.
#pragma once

#include <functional>

namespace fixture {

// Runs `step` just before the QApplication is made, while the process has its
// main thread only: what every thread must share, a mount namespace of the
// process's own, is entered there. For a namespace-scope initializer; returns true.
bool BeforeQApplication(std::function<void()> step);

// Lets the event queue deliver what was posted, and delete what was closed.
void HandlePendingEvents();

}  // namespace fixture
