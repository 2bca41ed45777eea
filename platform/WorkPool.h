// A few threads for work that the window's thread hands off and later
// collects; the window's thread itself never waits on them but to collect.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class WorkPool {
 public:
  explicit WorkPool(int threads);
  // Lets the tasks under way finish, drops the others and ends the threads.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // Runs `task` on one of the threads, tasks starting in the order posted
  // (at once, on the caller's thread, when the system gave the pool none).
  // A task must not throw.
  void Post(std::function<void()> task);
  // Drops the tasks not yet begun and waits for those under way.
  void DropPendingAndWait();

  // One thread a core, the window's thread's core aside: at least 1, at most 7.
  static int ThreadsForThisMachine();
  // Whether the calling thread is one of a pool's: work it does is not spread over more threads.
  static bool OnPoolThread();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  int running_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform
