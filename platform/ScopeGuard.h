// A cleanup that runs on every way out of a scope, exceptions included.
#pragma once

#include <utility>

namespace platform {

template <class Cleanup>
class [[nodiscard]] ScopeGuard {
 public:
  explicit ScopeGuard(Cleanup cleanup) : cleanup_(std::move(cleanup)) {}
  ~ScopeGuard() {
    if (armed_) cleanup_();
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

  // The cleanup will not run.
  void Dismiss() { armed_ = false; }

 private:
  Cleanup cleanup_;
  bool armed_ = true;
};

// auto guard = OnScopeExit([&] { flag = false; });
template <class Cleanup>
[[nodiscard]] ScopeGuard<Cleanup> OnScopeExit(Cleanup cleanup) {
  return ScopeGuard<Cleanup>(std::move(cleanup));
}

}  // namespace platform
