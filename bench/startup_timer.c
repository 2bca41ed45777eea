/* startup-timer PROGRAM [ARGS...]
 *
 * Starts PROGRAM and prints, in milliseconds, the time from just before it
 * was started to the monotonic time it prints as "first-paint NS" on its
 * standard output.
 */
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
  if (argc < 2) {
    fprintf(stderr, "usage: startup-timer PROGRAM [ARGS...]\n");
    return 2;
  }
  int channel[2];
  if (pipe(channel) != 0) return 1;
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    close(channel[0]);
    close(channel[1]);
    execvp(argv[1], argv + 1);
    perror(argv[1]);
    _exit(127);
  }
  close(channel[1]);
  FILE* output = fdopen(channel[0], "r");
  long long painted = -1;
  char line[256];
  while (output != NULL && fgets(line, sizeof line, output) != NULL) {
    if (sscanf(line, "first-paint %lld", &painted) == 1) break;
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (painted < 0) {
    fprintf(stderr, "startup-timer: %s reported no first paint\n", argv[1]);
    return 1;
  }
  const long long started = (long long)start.tv_sec * 1000000000LL + start.tv_nsec;
  printf("%.2f\n", (double)(painted - started) / 1e6);
  return 0;
}
