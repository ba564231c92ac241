// What runs when the ad SDK reports a rewarded video as watched. Copies are the same callback, so one that
// was registered can be told apart and removed again; an empty one runs nothing.
#pragma once

#include <functional>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace airtime {

class AdCallBack {
 public:
  AdCallBack() = default;
  AdCallBack(std::nullptr_t) {}
  template <class F>
    requires std::is_invocable_r_v<void, F&>
  AdCallBack(F call) {
    std::function<void()> f(std::move(call));
    if (f) call_ = std::make_shared<const std::function<void()>>(std::move(f));
  }

  explicit operator bool() const { return call_ != nullptr; }
  void operator()() const {
    if (call_) (*call_)();
  }
  friend bool operator==(const AdCallBack& a, const AdCallBack& b) { return a.call_ == b.call_; }

 private:
  std::shared_ptr<const std::function<void()>> call_;
};

}  // namespace airtime
