// The vehicle bodies that scripts/make_vehicle_bodies.py writes: every mesh its description names loads and
// has triangles, the whole vehicle fills the box the description gives, the tyres are round at their
// radius, and the Garage scene shows every vehicle with its wheels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/scene/scene_file.h"
#include "game_components.h"
#include "platform/mesh.h"
#include "platform/world.h"
#include "support/files.h"

namespace airtime {
namespace {

using nlohmann::json;

// The debug menu's labels, in its order.
constexpr const char* kMenu[] = {"RWD Car",     "FWD Car",       "Bike",         "MonoWheel",    "4WD Truck",
                                 "Limousine",   "Small Car",     "Monster Truck", "3 Wheeler #1", "3 Wheeler #2",
                                 "Dragster",    "Tank",          "Double Bus"};
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kInside = 0.01f;  // metres a mesh may stand outside the described box
constexpr float kFills = 0.03f;   // metres the described box may stand beyond the vehicle on any side

class VehicleBodies : public testing::Test {
 protected:
  VehicleBodies() : engine_(EngineOptions{AIRTIME_ASSET_DIR, data_.path() / "settings.json"}) {
    registerGameComponents(engine_.registry());
    std::filesystem::path file = std::filesystem::path(AIRTIME_ASSET_DIR).parent_path() / "scripts" /
                                 "vehicle_bodies.json";
    vehicles_ = readJsonFile(file, file.string()).at("vehicles");
  }

  Mesh& mesh(const json& ref) {
    std::string path = ref.get<std::string>();
    EXPECT_EQ(path.rfind("@meshes/", 0), 0u) << path;
    return static_cast<Mesh&>(engine_.assets().assetAt(path.substr(1), typeid(Mesh)));
  }

  // Every mesh the vehicle's body and parts are drawn with (not the wheels).
  std::vector<json> bodyMeshes(const json& v) {
    std::vector<json> refs{v.at("body"), v.at("lamps").at("mesh")};
    for (const auto& [name, part] : v.at("parts").items()) {
      refs.push_back(part.at("mesh"));
      if (part.contains("lamps")) refs.push_back(part.at("lamps").at("mesh"));
    }
    return refs;
  }

  TempDir data_;
  Engine engine_;
  json vehicles_;
};

Vector3 vec(const json& a) { return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()}; }

TEST_F(VehicleBodies, DescribesTheMenusThirteenVehiclesInItsOrder) {
  ASSERT_EQ(vehicles_.size(), std::size(kMenu));
  for (std::size_t i = 0; i < std::size(kMenu); ++i) EXPECT_EQ(vehicles_[i].at("name"), kMenu[i]);
}

TEST_F(VehicleBodies, EveryMeshLoadsWithTrianglesAndTheVehicleFillsItsDescribedBox) {
  for (const json& v : vehicles_) {
    SCOPED_TRACE(v.at("name").get<std::string>());
    Vector3 lo = vec(v.at("bounds").at("min")), hi = vec(v.at("bounds").at("max"));
    Vector3 seenLo{1e9f, 1e9f, 1e9f}, seenHi{-1e9f, -1e9f, -1e9f};
    auto see = [&](Vector3 a, Vector3 b) {
      seenLo = {std::min(seenLo.x, a.x), std::min(seenLo.y, a.y), std::min(seenLo.z, a.z)};
      seenHi = {std::max(seenHi.x, b.x), std::max(seenHi.y, b.y), std::max(seenHi.z, b.z)};
    };
    for (const json& ref : bodyMeshes(v)) {
      SCOPED_TRACE(ref.get<std::string>());
      Mesh& m = mesh(ref);
      EXPECT_GE(m.triangles().size(), 3u);
      see(m.bounds().min, m.bounds().max);
    }
    for (const json& axle : v.at("axles")) {
      float r = axle.at("radius"), halfWidth = axle.at("width").get<float>() / 2;
      float ground = r + axle.value("trackThickness", 0.0f);
      EXPECT_GE(mesh(axle.at("tyre")).triangles().size(), 3u);
      EXPECT_GE(mesh(axle.at("rim")).triangles().size(), 3u);
      for (const json& w : axle.at("wheels")) {
        Vector3 c = vec(w);
        EXPECT_NEAR(c.y, ground, 1e-4f) << "the tyre stands on the ground";
        see({c.x - halfWidth, c.y - ground, c.z - r}, {c.x + halfWidth, c.y + r, c.z + r});
      }
    }
    const std::array<float, 3> los{lo.x, lo.y, lo.z}, his{hi.x, hi.y, hi.z};
    const std::array<float, 3> seenLos{seenLo.x, seenLo.y, seenLo.z}, seenHis{seenHi.x, seenHi.y, seenHi.z};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("axis " + std::to_string(k));
      EXPECT_GE(seenLos[k], los[k] - kInside);
      EXPECT_LE(seenHis[k], his[k] + kInside);
      EXPECT_LE(seenLos[k], los[k] + kFills);
      EXPECT_GE(seenHis[k], his[k] - kFills);
    }
  }
}

TEST_F(VehicleBodies, TyresAreRoundAtTheirRadiusAndWidthWithTheRimInside) {
  // Between two neighbouring tread corners the facet's middle lies cos(gap / 2) of the radius out: a gap
  // of at most this keeps the whole tread within 2 % of the radius.
  const float widestGap = 2 * std::acos(0.98f);
  for (const json& v : vehicles_) {
    for (const json& axle : v.at("axles")) {
      SCOPED_TRACE(v.at("name").get<std::string>() + " " + axle.at("tyre").get<std::string>());
      float r = axle.at("radius");  // the tank's road wheels are the radius, its track below them
      float halfWidth = axle.at("width").get<float>() / 2;
      // About the axle, the mesh's z axis.
      std::vector<float> tread;
      float outermost = 0, widest = 0;
      for (Vector3 p : mesh(axle.at("tyre")).vertices()) {
        float radius = std::hypot(p.x, p.y);
        outermost = std::max(outermost, radius);
        widest = std::max(widest, std::fabs(p.z));
        if (radius >= 0.98f * r) tread.push_back(std::atan2(p.y, p.x));
      }
      EXPECT_LE(outermost, 1.02f * r);
      ASSERT_FALSE(tread.empty());
      std::sort(tread.begin(), tread.end());
      float gap = tread.front() + 2 * kPi - tread.back();
      for (std::size_t i = 1; i < tread.size(); ++i) gap = std::max(gap, tread[i] - tread[i - 1]);
      EXPECT_LE(gap, widestGap) << "facets too wide to read round";
      EXPECT_NEAR(widest, halfWidth, 0.02f * halfWidth);
      float rimOuter = 0;
      for (Vector3 p : mesh(axle.at("rim")).vertices()) rimOuter = std::max(rimOuter, std::hypot(p.x, p.y));
      EXPECT_LT(rimOuter, 0.95f * r);
    }
  }
}

TEST_F(VehicleBodies, GarageSceneShowsEveryVehicleOnItsWheels) {
  engine_.scenes().loadFile(std::filesystem::path(AIRTIME_ASSET_DIR) / "scenes" / "garage.json");
  engine_.runFrame(1.0 / 60);
  ASSERT_EQ(engine_.scenes().lastError(), "");
  for (const json& v : vehicles_) {
    SCOPED_TRACE(v.at("name").get<std::string>());
    Node* node = engine_.world().findByName(v.at("name").get<std::string>());
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->getComponent<MeshFilter>(), nullptr);
    EXPECT_EQ(node->getComponent<MeshFilter>()->mesh(), &mesh(v.at("body")));
    EXPECT_FLOAT_EQ(node->position().y, 0.0f) << "on the floor";
    std::vector<MeshFilter*> filters;
    node->getComponentsInChildren<MeshFilter>(filters);
    for (const json& axle : v.at("axles")) {
      for (const char* piece : {"tyre", "rim"}) {
        const Mesh* wanted = &mesh(axle.at(piece));
        auto shown = std::count_if(filters.begin(), filters.end(), [&](MeshFilter* f) { return f->mesh() == wanted; });
        long wheels = 0;  // axles with the same wheel share its meshes
        for (const json& a : v.at("axles"))
          if (a.at(piece) == axle.at(piece)) wheels += static_cast<long>(a.at("wheels").size());
        EXPECT_EQ(shown, wheels) << piece;
      }
    }
  }
}

}  // namespace
}  // namespace airtime
