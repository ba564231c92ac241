// A list of handlers that an owner raises (a button's click, a slider's change). Handlers are called in the
// order they were added; one removed while the event is being raised is not called after that.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace airtime {

using HandlerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerId add(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  void remove(HandlerId id) {
    for (Entry& e : handlers_)
      if (e.id == id) e.handler = nullptr;
    std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
  }
  void clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }

  void raise(Args... args) {
    // A copy, so handlers may add or remove handlers while it runs.
    std::vector<Entry> now = handlers_;
    for (const Entry& e : now)
      if (contains(e.id)) e.handler(args...);
  }

 private:
  struct Entry {
    HandlerId id = 0;
    Handler handler;
  };
  bool contains(HandlerId id) const {
    for (const Entry& e : handlers_)
      if (e.id == id) return true;
    return false;
  }

  std::vector<Entry> handlers_;
  HandlerId lastId_ = 0;
};

}  // namespace airtime
