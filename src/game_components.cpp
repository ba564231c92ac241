#include "game_components.h"

#include "input/control_script.h"
#include "camera/camera_script.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/spark_script.h"
#include "wheels/wheel_enhance.h"

namespace airtime {

void registerGameComponents(ComponentRegistry& registry) {
  registry.add<ControlScript>("ControlScript");
  // Vehicle, wheels and chase camera.
  registry.add<VehicleParent>("VehicleParent");
  registry.add<CarWheelColScript>("CarWheelColScript");
  registry.add<CarWheelScript>("CarWheelScript");
  registry.add<WheelEnhance>("WheelEnhance");
  registry.add<SparkScript>("SparkScript");
  registry.add<CameraScript>("CameraScript");
}

}  // namespace airtime
