/* Preloaded into pellimo-export by tools/bench.sh (LD_PRELOAD) to show how
 * much of an export's time goes to syncing each saved bitmap to the disk:
 * both calls return at once. */
int fsync(int fd) {
  (void)fd;
  return 0;
}

int fdatasync(int fd) {
  (void)fd;
  return 0;
}
