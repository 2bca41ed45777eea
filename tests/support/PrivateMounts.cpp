/*
 * Registers a start-up step that tries, as root, to detach the program's mounts, and keeps for
 * CanMount() whether all of it succeeded.
 */
#include "PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "QtTestMain.h"

namespace fixture {

namespace {

bool g_canMount = false;

const bool kPrivateMounts = BeforeQApplication([] {
  g_canMount = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
});

}  // namespace

bool CanMount() { return g_canMount; }

}  // namespace fixture
