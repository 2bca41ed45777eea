// Mounts of a test program's own: as root, the program enters a mount
// namespace of its own before Qt starts its threads, so that what it mounts
// is seen by it and the programs it starts, and vanishes with it.
#pragma once

namespace fixture {

// Whether this test program may mount (it runs as root in a namespace of its own).
bool CanMount();

}  // namespace fixture
