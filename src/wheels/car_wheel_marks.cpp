// The skid mark of a sliding wheel: a strip of quads in its own object, hung on the ground object it lies on.
// It grows by one cross-section every tireMarkQuality hundredths of a second, its newest edge follows the
// wheel in between, and a long mark fades and drops its oldest triangles. When the slide ends the mark goes
// to its TireMarkScript, which fades it out and destroys it.
#include <algorithm>
#include <array>

#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/wheel_collider.h"
#include "platform/world.h"
#include "vehicle/vehicle_parent.h"
#include "wheels/car_wheel_col_script.h"
#include "wheels/car_wheel_script.h"
#include "wheels/tire_mark_script.h"

namespace airtime {
namespace {

// Full white, so the mark shows its material's own colour; only the alpha carries the mark's opacity. (The
// shaders multiply by the vertex colour: a channel above 1 would wash the mark out to white.)
Color markColor(float alpha) { return {1.0f, 1.0f, 1.0f, alpha}; }

// The most opacity each of the eleven tail pairs may keep, oldest first.
constexpr std::array<float, 22> kTailRamp = {0.0f,  0.0f,  0.01f, 0.01f, 0.05f, 0.05f, 0.1f,  0.1f,
                                             0.15f, 0.15f, 0.2f,  0.2f,  0.25f, 0.25f, 0.3f,  0.3f,
                                             0.35f, 0.35f, 0.4f,  0.4f,  0.45f, 0.45f};

// Marks shorter than this would fade their tail past their head.
constexpr int kShortestMark = 30;

int markLength(const ControlValues& hub) { return std::max(hub.tireMarkLength, kShortestMark); }

}  // namespace

void CarWheelScript::updateSkidMark(const WheelHit& hit) {
  if (!carScript() || !wheelCol) return;
  if (skidding) {
    if (skidTimer == 0.0f) addMarkSegment(hit);
    if (skidding) {
      followWheel(hit);
      return;
    }
  }
  finishMark();
}

void CarWheelScript::addMarkSegment(const WheelHit& hit) {
  VehicleParent& vehicle = *carScript();
  Vector3 heading = vehicle.rb ? vehicle.rb->velocity().normalized() : Vector3{};
  dirDot = std::max(popped ? 0.3f : 0.7f, std::abs(dot(heading, wheelCol->node().forward())));
  Vector3 slide{vehicle.sideSpeed, 0.0f, vehicle.forwardSpeed};
  normDir = vehicle.norm ? vehicle.norm->transformDirection(slide) : slide;
  screechWhileSkidding();
  if (curMark) extendMark(hit);
  else startMark(hit);
  writeMarkMesh();
  skidTimer = static_cast<float>(controls().tireMarkQuality);
}

void CarWheelScript::startMark(const WheelHit& hit) {
  Node* markTemplate = controls().tireMark.get();
  if (!markTemplate) return;
  curTireObj = hit.collider ? &hit.collider->node() : nullptr;
  Node& wheelNode = wheelCol->node();
  Node& mark = world().instantiate(*markTemplate, wheelNode.position() - wheelNode.up() * wheelCol->radius,
                                   Quaternion::identity());
  curMark = mark;
  if (curTireObj) mark.setParent(curTireObj.get(), true);

  // A bare rim draws its own mark with its own sound.
  auto* markScript = mark.getComponent<TireMarkScript>();
  if (markScript) markScript->followHub(controls());
  if (popped) {
    auto* renderer = mark.getComponent<MeshRenderer>();
    if (renderer && markScript) renderer->setMaterial(markScript->rimMaterial.get());
  } else if (markScript) {
    markScript->isSmooth = isSmooth;
  }
  if (screech) screech->clip = popped ? rimScrape : screechClip;
  if (wheelScript) width = popped ? wheelScript->rimWidth : wheelScript->width;

  auto* filter = mark.getComponent<MeshFilter>();
  tireMesh = filter ? &filter->createMesh() : nullptr;
  tireVerts.clear();
  tireuv.clear();
  tireCol.clear();
  // Normally already reset by the last finish, but not when the last mark vanished with its ground object
  // while the wheel kept sliding.
  tireTris.clear();
  alphaLength = 0;
  fading = false;
  normQuat = markAcross(hit);
  addMarkPair(hit);
  tireuv.push_back({0, 0});
  tireuv.push_back({1, 1});
  tireCol.push_back(markColor(slip));
  tireCol.push_back(markColor(slip));
  curuv = true;
  markStarted(mark);
}

void CarWheelScript::extendMark(const WheelHit& hit) {
  normQuat = markAcross(hit);
  const int length = markLength(controls());
  // The mark ends when the tyre changed, the ground object changed or the mark is full; this pair still counts.
  bool rimClip = screech && screech->clip == rimScrape;
  bool tyreChanged = screech && popped != rimClip;
  Node* ground = hit.collider ? &hit.collider->node() : nullptr;
  if (tyreChanged || curTireObj.get() != ground || tireVerts.size() * 0.5f > 10.0f * length) skidding = false;

  // The mesh may have changed since the last segment (a mark that fades while drawn).
  if (tireMesh) {
    tireVerts = tireMesh->vertices();
    tireTris = tireMesh->triangles();
    tireuv = tireMesh->uv();
    tireCol = tireMesh->colors();
  }
  addMarkPair(hit);
  const int n = static_cast<int>(tireVerts.size());
  tireTris.insert(tireTris.end(), {n - 2, n - 4, n - 3, n - 2, n - 3, n - 1});
  if (curuv) {
    tireuv.push_back({0, 1});
    tireuv.push_back({1, 0});
  } else {
    tireuv.push_back({0, 0});
    tireuv.push_back({1, 1});
  }
  curuv = !curuv;
  tireCol.push_back(markColor(slip));
  tireCol.push_back(markColor(slip));

  const float pairs = n * 0.5f;
  if (pairs > length - 10) fading = true;
  if (fading) {
    for (std::size_t k = 0; k < kTailRamp.size(); ++k) {
      std::size_t i = static_cast<std::size_t>(alphaLength) + k;
      if (i < tireCol.size()) tireCol[i] = markColor(std::min(kTailRamp[k], tireCol[i].a));
    }
  }
  if (pairs > length) {
    tireTris.erase(tireTris.begin(), tireTris.begin() + std::min<std::ptrdiff_t>(6, std::ssize(tireTris)));
    alphaLength += 2;
  }
}

void CarWheelScript::followWheel(const WheelHit& hit) {
  const std::size_t n = tireVerts.size();
  if (skidTimer <= 0.0f || n <= 2 || !wheelCol->isGrounded() || !curMark) return;
  Vector3 base = markBase(hit, normDir * 0.02f * fixedDelta);
  Vector3 edge = normQuat * width * dirDot;
  tireVerts[n - 2] = base + edge;
  tireVerts[n - 1] = base - edge;
  auto* filter = curMark->getComponent<MeshFilter>();
  Mesh* mesh = filter ? filter->mesh() : nullptr;
  if (!mesh) return;
  mesh->setVertices(tireVerts);
  mesh->recalculateNormals();
  mesh->recalculateBounds();
}

void CarWheelScript::finishMark() {
  if (curMark) {
    if (auto* markScript = curMark->getComponent<TireMarkScript>()) markScript->done = true;
    curTireObj = nullptr;
    curMark = nullptr;
    tireMesh = nullptr;
    tireVerts.clear();
    resetMark();
  } else if (!tireVerts.empty()) {
    // The mark was destroyed with the object it lay on.
    curTireObj = nullptr;
    tireVerts.clear();
    resetMark();
  }
}

void CarWheelScript::resetMark() {
  tireTris.clear();
  tireuv.clear();
  tireCol.clear();
  skidTimer = 0.0f;
  curuv = false;
  alphaLength = 0;
  fading = false;
  silenceScreech();
}

void CarWheelScript::writeMarkMesh() {
  if (!tireMesh) return;
  tireMesh->setVertices(tireVerts);
  tireMesh->setTriangles(tireTris);
  tireMesh->setUv(tireuv);
  tireMesh->setColors(tireCol);
  tireMesh->recalculateNormals();
}

void CarWheelScript::addMarkPair(const WheelHit& hit) {
  Vector3 base = markBase(hit, Vector3{});
  Vector3 edge = normQuat * width * dirDot;
  tireVerts.push_back(base + edge);
  tireVerts.push_back(base - edge);
}

// The new edge is shifted by how far the ground under the vehicle moves in one step, and lifted off it.
Vector3 CarWheelScript::markBase(const WheelHit& hit, Vector3 offset) {
  Vector3 groundShift = carScript()->otherVelocity * 0.01f * fixedDelta;
  Vector3 onGround = hit.point + offset + hit.normal * 0.02f;
  return groundShift + (curMark ? curMark->inverseTransformPoint(onGround) : onGround);
}

// Across the slide along the ground, in the mark's axes: the first edge of each pair lies this way.
Vector3 CarWheelScript::markAcross(const WheelHit& hit) const {
  Vector3 across = angleAxis(90.0f, hit.normal) * normDir.normalized();
  return (curMark ? curMark->inverseTransformDirection(across) : across).normalized();
}

}  // namespace airtime
