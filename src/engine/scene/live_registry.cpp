/*
 * Sorts live components into one bucket per exact class and answers queries by kind from kept
 * lists. add(), remove() and clear() raise version_, and matching() rebuilds a list when that
 * number or the tree version has moved on. Buckets are emptied but not removed, so class indices
 * stay valid in classIndex_ and in what queries have learnt.
 */
#include "engine/scene/live_registry.h"

#include <algorithm>
#include <cassert>

namespace airtime {

LiveRegistry::Members& LiveRegistry::membersOf(const Component& component) {
  // The size before growth is the index the new bucket will get.
  auto [it, added] = classIndex_.try_emplace(std::type_index(typeid(component)), classes_.size());
  if (added) classes_.emplace_back();
  return classes_[it->second];
}

void LiveRegistry::add(Component& component) {
  Members& members = membersOf(component);
  component.liveSlot_ = members.components.size();
  members.components.push_back(&component);
  ++version_;
}

void LiveRegistry::remove(Component& component) {
  std::vector<Component*>& list = membersOf(component).components;
  std::size_t slot = component.liveSlot_;
  assert(slot < list.size() && list[slot] == &component);
  // The last member fills the gap, so removal takes constant time: taking A from [A, B, C] leaves
  // [C, B] with C in slot 0. The moved member's slot must be updated, or its own removal would hit
  // the wrong entry.
  list[slot] = list.back();
  list[slot]->liveSlot_ = slot;
  list.pop_back();
  ++version_;
}

void LiveRegistry::clear() {
  for (Members& m : classes_) m.components.clear();
  ++version_;
}

void LiveRegistry::learn(Query& query, bool (*matches)(const Component&)) {
  query.accepts.resize(classes_.size(), -1);
  // A class is judged by one member, since all in its bucket share the exact class. An empty
  // bucket stays at -1 and is tried again later.
  for (std::size_t i = 0; i < classes_.size(); ++i)
    if (query.accepts[i] < 0 && !classes_[i].components.empty())
      query.accepts[i] = matches(*classes_[i].components.front()) ? 1 : 0;
}

const std::vector<Component*>& LiveRegistry::matching(std::type_index kind, bool (*matches)(const Component&),
                                                      std::uint64_t treeVersion) {
  Query& query = queries_[kind];
  // A new query has version 0 while version_ starts at 1, so its first call always builds the
  // list.
  if (query.version == version_ && query.treeVersion == treeVersion) return query.found;
  learn(query, matches);
  query.found.clear();
  for (std::size_t i = 0; i < classes_.size(); ++i)
    if (query.accepts[i] > 0)
      query.found.insert(query.found.end(), classes_[i].components.begin(), classes_[i].components.end());
  if (query.found.size() > 1)
    std::sort(query.found.begin(), query.found.end(),
              [this](const Component* a, const Component* b) { return before_(*a, *b); });
  query.version = version_;
  query.treeVersion = treeVersion;
  return query.found;
}

std::size_t LiveRegistry::count(std::type_index kind, bool (*matches)(const Component&)) {
  Query& query = queries_[kind];
  learn(query, matches);
  std::size_t n = 0;
  for (std::size_t i = 0; i < classes_.size(); ++i)
    if (query.accepts[i] > 0) n += classes_[i].components.size();
  return n;
}

}  // namespace airtime
