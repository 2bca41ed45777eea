/* Preloaded into pellimo-export by tools/bench.sh (LD_PRELOAD) to show how
 * much of an export's time goes to getting its bitmaps to the disk: every
 * sync returns at once, and no write-back is started early. */
#define _GNU_SOURCE
#include <sys/types.h>

int fsync(int fd) {
  (void)fd;
  return 0;
}

int fdatasync(int fd) {
  (void)fd;
  return 0;
}

int syncfs(int fd) {
  (void)fd;
  return 0;
}

int sync_file_range(int fd, off_t offset, off_t count, unsigned int flags) {
  (void)fd;
  (void)offset;
  (void)count;
  (void)flags;
  return 0;
}
