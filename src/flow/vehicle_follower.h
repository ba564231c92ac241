// A component that follows the driven vehicle (the chase camera, the display). The scene's VehicleWatcher
// points each listed follower at every vehicle that appears.
#pragma once

namespace airtime {

class Node;

class VehicleFollower {
 public:
  // Takes the vehicle as its target and runs its start routine again.
  virtual void followVehicle(Node& vehicle) = 0;

 protected:
  ~VehicleFollower() = default;
};

}  // namespace airtime
