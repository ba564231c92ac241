// Every live component of the running scene, kept by class as components go live and stop being live, so that
// finding the live components of one kind costs a lookup instead of a walk over the whole scene.
#pragma once

#include <cstdint>
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/component.h"

namespace airtime {

class LiveRegistry {
 public:
  // `before` orders two components as a walk of the scene tree meets them.
  explicit LiveRegistry(std::function<bool(const Component&, const Component&)> before) : before_(std::move(before)) {}

  void add(Component& component);
  void remove(Component& component);
  void clear();

  // The live components that `matches` (the test for one class) accepts, in tree order. `kind` names that
  // class: the answer is kept for it until components go live or stop being live, or the tree changes
  // (`treeVersion`). The list is valid until the next call.
  const std::vector<Component*>& matching(std::type_index kind, bool (*matches)(const Component&),
                                          std::uint64_t treeVersion);
  std::size_t count(std::type_index kind, bool (*matches)(const Component&));

 private:
  // The live components of exactly one class, in no order.
  struct Members {
    std::vector<Component*> components;
  };
  struct Query {
    std::vector<signed char> accepts;  // per class in classes_: 1 yes, 0 no, -1 not known yet
    std::uint64_t version = 0;
    std::uint64_t treeVersion = 0;
    std::vector<Component*> found;
  };

  Members& membersOf(const Component& component);
  // Which classes the query accepts, learnt from a member of each.
  void learn(Query& query, bool (*matches)(const Component&));

  std::function<bool(const Component&, const Component&)> before_;
  std::unordered_map<std::type_index, std::size_t> classIndex_;
  std::vector<Members> classes_;
  std::unordered_map<std::type_index, Query> queries_;
  std::uint64_t version_ = 1;  // grows with every change of membership
};

}  // namespace airtime
