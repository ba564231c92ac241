// What the game sees of drawing: cameras (with the projections between world, viewport and screen), mesh
// renderers and the graphics settings. The projections are plain math and need no window.
#pragma once

#include <memory>
#include <string_view>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/vector.h"

namespace airtime {

class World;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

// What a camera puts behind what it draws: its background colour, the scene's sky (see Environment), or
// nothing, keeping the picture of the cameras before it (a HUD camera over the main view). Its lit surfaces
// fade with distance into the sky's horizon colour under a sky, else into the background colour.
enum class CameraClearFlags { SolidColor, Depth, Skybox };
inline constexpr std::string_view kCameraClearFlagsNames[] = {"SolidColor", "Depth", "Skybox"};

// A view into the world. Every enabled camera draws, lowest depth first; it draws the nodes whose layer is in
// its culling mask. Viewport points run 0..1 from the bottom left; screen points are pixels from the
// bottom left. In both, z is the distance in front of the camera along its forward axis, in metres.
class Camera final : public Component {
 public:
  void visitFields(FieldVisitor& f) override;
  int executionOrder() const override { return execution_order::kCamera; }

  // The camera of the node tagged "MainCamera", or else the first enabled camera; null when there is none.
  static Camera* main(World& world);

  bool orthographic = false;
  float fieldOfView = 60.0f;       // vertical, degrees (perspective)
  float orthographicSize = 5.0f;   // half the view's height, metres (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.53f, 0.70f, 0.88f, 1.0f};
  float depth = 0.0f;             // drawing order among cameras: lower first
  int cullingMask = -1;           // bit n set: draws layer n (all by default)
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // The size of the picture it draws, in pixels; the renderer keeps it up to date.
  int pixelWidth = 1280;
  int pixelHeight = 720;

  bool drawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0;
  }
  float aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }

  Vector3 worldToViewportPoint(Vector3 world) const;
  Vector3 viewportToWorldPoint(Vector3 viewport) const;
  Vector3 worldToScreenPoint(Vector3 world) const;
  Vector3 screenToWorldPoint(Vector3 screen) const;
  // From the near plane through a pixel.
  Ray screenPointToRay(Vector3 screen) const;
  Ray viewportPointToRay(Vector3 viewport) const;

  // Camera axes (x right, y up, z forward) to and from world points, ignoring scale.
  Vector3 worldToCameraPoint(Vector3 world) const;
  Vector3 cameraToWorldPoint(Vector3 local) const;
};

enum class PrimitiveKind { Box, Wedge, Cylinder, Sphere, Capsule, Plane };
inline constexpr std::string_view kPrimitiveKindNames[] = {"Box", "Wedge", "Cylinder", "Sphere", "Capsule", "Plane"};
// The long axis of a cylinder or capsule, in the node's axes.
enum class PrimitiveAxis { X, Y, Z };
inline constexpr std::string_view kPrimitiveAxisNames[] = {"X", "Y", "Z"};

// Draws the mesh of a MeshFilter on the same node, or else one primitive, centred on `center` in the node's
// axes and filling a box of `size` there. A wedge rises from its low edge at -z to its full height at +z; a
// plane lies flat at its centre. With a material, the material decides colour, texture and blending;
// without one the surface is `color`, opaque. On a node with a TextMesh it draws the text instead, tinted by
// its material's "_Color".
class MeshRenderer final : public Component {
 public:
  void visitFields(FieldVisitor& f) override;

  PrimitiveKind primitive = PrimitiveKind::Box;
  PrimitiveAxis axis = PrimitiveAxis::Y;
  Vector3 center;
  Vector3 size = Vector3::one();
  Color color = Color::white();

  Material* material() const { return material_.get(); }
  void setMaterial(Material* shared);
  // Takes ownership of a copy made at run time, which only this renderer then uses.
  void setMaterial(std::shared_ptr<Material> owned);

 private:
  Ref<Material> material_;
  std::shared_ptr<Material> owned_;
};

// Quality levels 0 (fastest) to 5 (best); the renderer reads them, and game code scales its work by them.
// At level 0 the renderer draws particles as plain squares, skips projectors (blob shadows), paints a
// Skybox camera's sky as its flat horizon colour, draws water as a plain surface and gives opaque textured
// surfaces their texture's average colour instead of sampling it; fog stays.
inline constexpr int kQualityLevels = 6;

class Graphics {
 public:
  virtual ~Graphics() = default;
  virtual int qualityLevel() const = 0;
  // Clamped to 0..kQualityLevels-1.
  virtual void setQualityLevel(int level) = 0;
  // The size of the picture drawn, in pixels.
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // Asks for a picture of width x height pixels, full screen (in that display mode, at refreshRate Hz) or in
  // a window; a game window carries it out after the frame, a headless picture keeps its size.
  virtual void setResolution(int width, int height, bool fullScreen, int refreshRate) = 0;
};

}  // namespace airtime
