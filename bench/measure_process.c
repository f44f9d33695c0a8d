/* Runs one command with its standard output and error sent to files and
 * prints its wall time, its peak resident set and its exit status:
 *
 *     measure_process OUT ERR COMMAND [ARGUMENTS...]
 *     -> "SECONDS MAXRSS_KIB STATUS" on standard output
 *
 * Why a program of its own: Linux carries a process's peak resident set
 * across fork and exec, so a command started straight from a large process
 * (the Python benchmark driver, holding its generated inputs) would report
 * the driver's peak as its own. Started from this small program, the peak
 * is the command's. STATUS is the exit status, or 128 + the signal. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: measure_process OUT ERR COMMAND [ARGUMENTS...]\n");
    return 2;
  }
  const int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || err < 0 || in < 0) {
    fprintf(stderr, "measure_process: cannot open the output files: %s\n", strerror(errno));
    return 2;
  }
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) {
    fprintf(stderr, "measure_process: fork: %s\n", strerror(errno));
    return 2;
  }
  if (child == 0) {
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    execvp(argv[3], argv + 3);
    dprintf(2, "measure_process: cannot run %s: %s\n", argv[3], strerror(errno));
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) < 0) {
    fprintf(stderr, "measure_process: wait4: %s\n", strerror(errno));
    return 2;
  }
  const double seconds = Now() - start;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  printf("%.6f %ld %d\n", seconds, usage.ru_maxrss, code);
  return 0;
}
