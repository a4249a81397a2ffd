/*
 * Runs a program as a child process with its three standard streams redirected to temporary files,
 * waits for it, and returns its exit status and what it wrote. The input is written to a file and
 * rewound before the child starts, so the child reads it from the beginning. Output is read back
 * only after the child has exited.
 */
#include "RunCli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace trendix::test {

namespace {
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}
}  // namespace

CliRun RunCli(const std::string& cli, const std::vector<std::string>& args, const std::string& input) {
  char outName[] = "/tmp/trendix-cli-out-XXXXXX";
  char errName[] = "/tmp/trendix-cli-err-XXXXXX";
  char inName[] = "/tmp/trendix-cli-in-XXXXXX";
  const int outFd = ::mkstemp(outName);
  const int errFd = ::mkstemp(errName);
  const int inFd = ::mkstemp(inName);
  ::unlink(inName);
  if (!input.empty() && ::write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
    throw std::runtime_error("cannot write the standard input of " + cli);
  ::lseek(inFd, 0, SEEK_SET);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inFd, 0);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  std::vector<std::string> all = {cli};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // posix_spawn takes a null-terminated array of char*, hence the mutable data() pointers and the
  // trailing nullptr.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  CliRun run;
  if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + cli);
  int status = 0;
  ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outFd);
  ::close(errFd);
  ::close(inFd);
  // A child ended by a signal reports -1 rather than an exit code.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(outName);
  run.err = Slurp(errName);
  ::unlink(outName);
  ::unlink(errName);
  return run;
}

}  // namespace trendix::test
