/*
 * Runs posted tasks on a fixed set of threads that share one queue. The mutex guards the queue,
 * the running count and the ending flag; wake_ tells threads of work or the end, idle_ tells a
 * waiter that no task is running.
 */
#include "WorkPool.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {
thread_local bool t_onPoolThread = false;
}  // namespace

WorkPool::WorkPool(int threads) {
  threads_.reserve(static_cast<std::size_t>(std::max(1, threads)));
  for (int i = 0; i < std::max(1, threads); ++i) {
    // A system out of threads gives fewer, or none: then Post runs each task itself.
    try {
      threads_.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkPool::Post(std::function<void()> task) {
  if (threads_.empty()) {
    task();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

// Not to be called from a task of the same pool: it would wait for itself.
void WorkPool::DropPendingAndWait() {
  std::unique_lock lock(mutex_);
  tasks_.clear();
  idle_.wait(lock, [this] { return running_ == 0; });
}

int WorkPool::ThreadsForThisMachine() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // An unknown core count is reported as 0 and gives 1 thread; 4 cores give 3.
  return std::clamp(cores - 1, 1, 7);
}

bool WorkPool::OnPoolThread() { return t_onPoolThread; }

void WorkPool::Run() {
  t_onPoolThread = true;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
    if (ending_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    // Unlocked while the task runs, so others can post and run tasks meanwhile.
    lock.unlock();
    task();
    task = nullptr;  // what the task holds goes before the pool counts it done
    lock.lock();
    if (--running_ == 0) idle_.notify_all();
  }
}

}  // namespace platform
