// The running game as components see it: creating, finding and destroying objects, time, delayed calls,
// routines, scene loading, the settings store, input, the GUI, graphics settings, random numbers, and what the
// phone provides (its ad SDK, the interstitial networks, web requests, the browser and the clipboard).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/node.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace airtime {

class Graphics;
class Gui;
class Http;
class Input;
class InterstitialNetworks;
class NativePlatform;
class Physics;
class Random;
class Settings;
class SystemServices;

enum class LoadMode { Single, Additive };

// The scenes of the build list, by index and by name.
class Scenes {
 public:
  virtual ~Scenes() = default;
  virtual int countInBuild() const = 0;
  virtual bool isInBuild(std::string_view name) const = 0;
  // The scene that new objects go to: the last one loaded with LoadMode::Single.
  virtual int activeIndex() const = 0;
  virtual std::string activeName() const = 0;
  // A scene has been loaded and is not being torn down (false while a load or the game's exit destroys its
  // objects).
  virtual bool activeSceneLoaded() const = 0;
  // Loads at the start of the next frame. Single replaces every object not kept across loads; Additive
  // adds to what is there. A scene that fails to load is reported and the game goes on as it was.
  virtual void load(int buildIndex, LoadMode mode = LoadMode::Single) = 0;
  virtual void load(std::string_view name, LoadMode mode = LoadMode::Single) = 0;
  // Reads and parses the scene off the main thread; the objects appear at the start of a later frame, and
  // the operation finishes then (also when the load fails).
  virtual std::shared_ptr<const AsyncOperation> loadInBackground(int buildIndex, LoadMode mode = LoadMode::Single) = 0;
  virtual std::shared_ptr<const AsyncOperation> loadInBackground(std::string_view name,
                                                                 LoadMode mode = LoadMode::Single) = 0;
  // How many scene loads have been carried out (one that failed does not count): grows with each load, so
  // that what was found in the scenes before can be looked up again.
  virtual std::uint64_t loadsCarriedOut() const = 0;
};

using RoutineId = std::uint64_t;

// The live components of one class, as the world keeps them: valid until objects go live, stop being live or
// move in the tree.
template <class T>
class LiveList {
 public:
  explicit LiveList(const std::vector<Component*>& items) : items_(&items) {}
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  T* operator[](std::size_t i) const { return static_cast<T*>((*items_)[i]); }
  T* front() const { return (*this)[0]; }

  class iterator {
   public:
    explicit iterator(std::vector<Component*>::const_iterator at) : at_(at) {}
    T* operator*() const { return static_cast<T*>(*at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const iterator&) const = default;

   private:
    std::vector<Component*>::const_iterator at_;
  };
  iterator begin() const { return iterator(items_->begin()); }
  iterator end() const { return iterator(items_->end()); }

 private:
  const std::vector<Component*>* items_;
};

class World {
 public:
  virtual ~World() = default;

  virtual Time& time() = 0;
  virtual Scenes& scenes() = 0;
  virtual Settings& settings() = 0;
  virtual Physics& physics() = 0;
  virtual Input& input() = 0;
  // The immediate-mode GUI, for onGui hooks.
  virtual Gui& gui() = 0;
  virtual Graphics& graphics() = 0;
  virtual Random& random() = 0;
  // The phone's platform side and its ad SDK (platform/native_platform.h).
  virtual NativePlatform& nativePlatform() = 0;
  virtual InterstitialNetworks& interstitialNetworks() = 0;
  virtual Http& http() = 0;
  virtual SystemServices& system() = 0;

  // --- Objects ---
  // A new empty node at the top of the active scene, live at once.
  virtual Node& createNode(std::string name) = 0;
  // A copy of original's whole tree and components (a template or a scene object). References inside the
  // copied tree point into the copy; references outside stay. The copy's components run onCreate and
  // onEnable before this returns.
  virtual Node& instantiate(const Node& original, Node* parent = nullptr) = 0;
  virtual Node& instantiate(const Node& original, Vector3 position, Quaternion rotation) = 0;
  // Destruction happens at the end of the frame; until then the object still tests present.
  virtual void destroy(Node& node) = 0;
  virtual void destroy(Component& component) = 0;
  // A template of the resource folder by path: the asset "templates/PATH.json". Null, with a log line, when
  // there is none or it does not load.
  virtual const Node* loadResource(std::string_view path) = 0;
  // Keeps a node (its top-most parent, with everything under it) through scene loads.
  virtual void keepAcrossLoads(Node& node) = 0;
  // The first active node of the running scene with this name, or null.
  virtual Node* findByName(std::string_view name) = 0;
  // Calls visit for every live component, in tree order, until it returns false.
  virtual void forEachLiveComponent(const std::function<bool(Component&)>& visit) = 0;

  // The live components of class T (or a class derived from it), in tree order, from the world's registry
  // of live components: no walk over the scene.
  template <class T>
  LiveList<T> liveComponents() {
    return LiveList<T>(liveOfKind(typeid(T), &isKind<T>));
  }
  template <class T>
  std::size_t countLive() {
    return countLiveOfKind(typeid(T), &isKind<T>);
  }
  // The first live component of class T in tree order, or null.
  template <class T>
  T* findFirstActive() {
    LiveList<T> live = liveComponents<T>();
    return live.empty() ? nullptr : live.front();
  }

  // Grows whenever a node of the running scene gains or loses a component or a parent, or nodes join or leave
  // the scene: what was found by looking through the tree (a component on a node, a node's parents) is still
  // right while it stays the same.
  virtual std::uint64_t layoutVersion() const = 0;

  // --- Delayed calls, in game time, run after the frame hooks; they end with their host ---
  virtual void invoke(Component& host, std::string name, std::function<void()> call, double delay) = 0;
  // First after delay, then every period seconds (a period of 0 or less calls once).
  virtual void invokeRepeating(Component& host, std::string name, std::function<void()> call, double delay,
                               double period) = 0;
  // Cancels host's delayed calls of that name, or all of them for an empty name.
  virtual void cancelInvoke(Component& host, std::string_view name = {}) = 0;
  virtual bool isInvoking(const Component& host, std::string_view name) const = 0;

  // --- Routines ---
  // Runs routine at once up to its first wait.
  virtual RoutineId startRoutine(Component& host, Routine routine) = 0;
  virtual void stopRoutine(RoutineId id) = 0;
  virtual void stopAllRoutines(const Component& host) = 0;

 protected:
  // The live components that `matches` accepts, `kind` naming the class it tests for.
  virtual const std::vector<Component*>& liveOfKind(std::type_index kind, bool (*matches)(const Component&)) = 0;
  virtual std::size_t countLiveOfKind(std::type_index kind, bool (*matches)(const Component&)) = 0;

 private:
  template <class T>
  static bool isKind(const Component& c) {
    if constexpr (std::is_same_v<T, Component>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&c) != nullptr;
    }
  }
};

}  // namespace airtime
