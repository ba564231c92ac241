/*
 * Ties each component class to the text name that scene files use for it, with one call per class
 * on the registry passed in. The template argument picks the class and the string gives the name,
 * so the two are independent: three of the names here differ from their class. A class has to be
 * declared here to be registered, hence the long include list. The calls are grouped by concern,
 * and no call uses a result of another.
 */
#include "game_components.h"

#include "ads/ad.h"
#include "ads/ad_manager.h"
#include "ads/ad_manager1.h"
#include "ads/android_tool.h"
#include "ads/global_interstitial_manager.h"
#include "ads/interstitial_test.h"
#include "ads/privacy_policy.h"
#include "ads/reward_video.h"
#include "ads/store_links.h"
#include "ads/yin_si.h"
#include "camera/camera_script2.h"
#include "flow/check_touch.h"
#include "flow/end_game.h"
#include "flow/fixed_position.h"
#include "flow/fps_display.h"
#include "flow/game.h"
#include "flow/garage_choice.h"
#include "flow/garage_picker.h"
#include "flow/garage_vehicles.h"
#include "flow/gui_rescaler.h"
#include "flow/hidden.h"
#include "flow/hiddens.h"
#include "flow/level_end_screen.h"
#include "flow/load_level.h"
#include "flow/localization.h"
#include "flow/marker_components.h"
#include "flow/my_touch.h"
#include "flow/my_touch_manage.h"
#include "flow/my_start_game.h"
#include "flow/new_behaviour_script.h"
#include "flow/picture_choice.h"
#include "flow/platform_mover.h"
#include "flow/run_record.h"
#include "flow/setting_switch.h"
#include "flow/show.h"
#include "input/control_script.h"
#include "input/driver_controls.h"
#include "input/control_script1.h"
#include "input/control_script2.h"
#include "input/control_script_standard.h"
#include "input/driver_controls2.h"
#include "input/etc_test.h"
#include "input/jockstick_direction_bool.h"
#include "camera/camera_script.h"
#include "camera/camera_script_2.h"
#include "flow/vehicle_watcher.h"
#include "hud/hud_script.h"
#include "hud/hud_script2.h"
#include "vehicle/vehicle_parent.h"
#include "vehicle/vehicle_parent2.h"
#include "vehicle/vehicle_parent_standard.h"
#include "wheels/bkp_car_wheel_script.h"
#include "wheels/car_wheel_col_script2.h"
#include "wheels/car_wheel_script2.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/repair_pad.h"
#include "wheels/spark_script.h"
#include "wheels/spark_script2.h"
#include "wheels/tire_mark_script.h"
#include "wheels/water_script.h"
#include "wheels/water_script2.h"
#include "wheels/wheel_enhance.h"
#include "wheels/wheel_enhance2.h"

namespace airtime {

// Keeps nothing itself: only the given registry learns the names, so this has to run before scene
// files are resolved against that registry. Renaming a class needs just a new template argument
// here, while changing a string cuts off the scenes that still use the old name.
void registerGameComponents(ComponentRegistry& registry) {
  registry.add<ControlScript>("ControlScript");
  registry.add<DriverControls>("DriverControls");
  registry.add<ControlScript1>("ControlScript1");
  registry.add<ControlScript2>("ControlScript2");
  registry.add<DriverControls2>("DriverControls2");
  // The debug vehicle menu and its copy.
  registry.add<ControlScriptStandard>("ControlScript - Standard");
  // The include list has no header named after this class, so its declaration comes in through one
  // of the others. Removing an include that seems to match no registration can therefore break a
  // line like this one.
  registry.add<BKP_ControlScript1>("BKP_ControlScript1");
  registry.add<JockstickDirectionBool>("JockstickDirectionBool");
  registry.add<ETCTest>("ETCTest");
  // CameraScript2 and CameraScript_2, registered further down, are two classes from two headers
  // whose names differ only by an underscore. Exchanging them still compiles and gives scenes the
  // wrong component.
  registry.add<CameraScript2>("CameraScript2");
  // Vehicle, wheels and chase camera.
  registry.add<VehicleParent>("VehicleParent");
  registry.add<CarWheelColScript>("CarWheelColScript");
  registry.add<CarWheelScript>("CarWheelScript");
  registry.add<WheelEnhance>("WheelEnhance");
  registry.add<SparkScript>("SparkScript");
  registry.add<TireMarkScript>("TireMarkScript");
  registry.add<WaterScript>("WaterScript");
  registry.add<PlatformMover>("PlatformMover");
  registry.add<RepairPad>("RepairPad");
  registry.add<CameraScript>("CameraScript");
  registry.add<CameraScript_2>("CameraScript_2");
  registry.add<VehicleWatcher>("VehicleWatcher");
  // The controller's other forms and the second wheel family.
  registry.add<VehicleParentStandard>("VehicleParent - Standard");
  registry.add<VehicleParent2>("VehicleParent2");
  // Registered beside CarWheelScript as a class of its own, so a scene can name either one.
  registry.add<BKP_CarWheelScript>("BKP_CarWheelScript");
  registry.add<CarWheelScript2>("CarWheelScript2");
  registry.add<CarWheelColScript2>("CarWheelColScript2");
  registry.add<WheelEnhance2>("WheelEnhance2");
  registry.add<SparkScript2>("SparkScript2");
  registry.add<WaterScript2>("WaterScript2");
  // The driving display.
  registry.add<HUDScript>("HUDScript");
  registry.add<HUDScript2>("HUDScript2");
  // Ads and store links.
  registry.add<AndroidTool>("AndroidTool");
  registry.add<AdManager1>("AdManager1");
  registry.add<AdManager>("AdManager");
  registry.add<Ad>("Ad");
  // The four classes from here to ToPlayStore also lack a header of their own name in the include
  // list.
  registry.add<MainBanner>("MainBanner");
  registry.add<MoreAndYs>("MoreAndYs");
  // The small first letter belongs to the scene name too, so it can't be capitalised here alone.
  registry.add<buyTshirt>("buyTshirt");
  registry.add<ToPlayStore>("ToPlayStore");
  registry.add<GlobalInterstitialManager>("GlobalInterstitialManager");
  registry.add<InterstitialTest>("InterstitialTest");
  // RewardVideo and, below, LoadLevel go through addStep, where every other class goes through
  // add. A line that is moved or copied has to keep its call.
  registry.addStep<RewardVideo>("RewardVideo");
  // Privacy consent.
  registry.add<YinSi>("YinSi");
  registry.add<PrivacyPolicy>("PrivacyPolicy");
  // Level flow, menus and their helpers.
  registry.addStep<LoadLevel>("LoadLevel");
  registry.add<Localization>("Localization");
  registry.add<PictureChoice>("PictureChoice");
  registry.add<MyStartGame>("MyStartGame");
  registry.add<Game>("Game");
  registry.add<EndGame>("EndGame");
  registry.add<Show>("Show");
  registry.add<Hidden>("Hidden");
  registry.add<Hiddens>("Hiddens");
  registry.add<FixedPosition>("FixedPosition");
  registry.add<CheckTouch>("CheckTouch");
  registry.add<MyTouch>("MyTouch");
  registry.add<MyTouchManage>("MyTouchManage");
  registry.add<NewBehaviourScript>("NewBehaviourScript");
  registry.add<MyDebug>("MyDebug");
  registry.add<IncrementRenderQueue>("IncrementRenderQueue");
  registry.add<GUIrescaler>("GUIrescaler");
  // The name has a space that the class name can't have. As with the two names ending in " -
  // Standard", the string follows the scene files and not the class.
  registry.add<FPSDisplay>("FPS Display");
  registry.add<RunRecord>("RunRecord");
  registry.add<LevelEndScreen>("LevelEndScreen");
  registry.add<SettingSwitch>("SettingSwitch");
  registry.add<SettingToggle>("SettingToggle");
  // The garage: its list of vehicles, the menu's picker and the levels' use of the choice.
  registry.add<GarageVehicles>("GarageVehicles");
  registry.add<GaragePicker>("GaragePicker");
  registry.add<GarageChoice>("GarageChoice");
}

}  // namespace airtime
