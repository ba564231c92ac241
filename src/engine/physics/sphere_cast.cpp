#include "engine/physics/sphere_cast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace airtime {
namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// The first t >= 0 at which o + d t is `radius` from the point c, or kNone.
float rayToPoint(const btVector3& o, const btVector3& d, const btVector3& c, float radius) {
  btVector3 m = o - c;
  float b = m.dot(d);
  float k = m.length2() - radius * radius;
  if (k > 0.0f && b > 0.0f) return kNone;
  float disc = b * b - k;
  if (disc < 0.0f) return kNone;
  return std::max(0.0f, -b - std::sqrt(disc));
}

// The first t >= 0 at which o + d t is `radius` from the segment a..b (a capsule), or kNone; o starts outside.
float rayToSegment(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, float radius) {
  btVector3 axis = b - a;
  float axisLength2 = axis.length2();
  if (axisLength2 < 1e-12f) return rayToPoint(o, d, a, radius);
  // The infinite cylinder first: the ray's motion and start across the axis.
  btVector3 m = o - a;
  float md = m.dot(axis), nd = d.dot(axis);
  float aa = axisLength2 - nd * nd;  // |d × axis|², times |axis|² below
  float k = m.length2() - radius * radius;
  float c = axisLength2 * k - md * md;
  float best = kNone;
  if (aa > 1e-12f * axisLength2) {
    float bb = axisLength2 * m.dot(d) - nd * md;
    float disc = bb * bb - aa * c;
    if (disc >= 0.0f) {
      float t = (-bb - std::sqrt(disc)) / aa;
      float along = md + t * nd;  // where on the axis, times |axis|²
      if (t >= 0.0f && along >= 0.0f && along <= axisLength2) best = t;
    }
  }
  if (best != kNone) return best;
  // Beyond the ends the surface is the end spheres.
  return std::min(rayToPoint(o, d, a, radius), rayToPoint(o, d, b, radius));
}

// The closest point of the segment a..b to p.
btVector3 closestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  btVector3 axis = b - a;
  float length2 = axis.length2();
  float t = length2 > 0.0f ? std::clamp((p - a).dot(axis) / length2, 0.0f, 1.0f) : 0.0f;
  return a + axis * t;
}

// Shared ending of every shape: from the local hit along the local ray, the world hit.
SphereCast finish(const btTransform& pose, const btVector3& o, const btVector3& d, float t, const btVector3& localNormal,
                  float sphereRadius, SphereCastHit& hit) {
  btVector3 centre = o + d * t;
  hit.distance = t;
  hit.normal = pose.getBasis() * localNormal;
  hit.point = pose * (centre - localNormal * sphereRadius);
  return SphereCast::Hit;
}

// Against a box of half extents `core` rounded by `rounding`, all in the box's axes.
SphereCast castRoundedBox(const btVector3& core, float rounding, const btTransform& pose, const btVector3& o,
                          const btVector3& d, float length, float sphereRadius, SphereCastHit& hit) {
  // Starting in touch: the way out of the core is the normal, and the sphere hits when it moves against it.
  btVector3 nearest(std::clamp(o.x(), -core.x(), core.x()), std::clamp(o.y(), -core.y(), core.y()),
                    std::clamp(o.z(), -core.z(), core.z()));
  btVector3 out = o - nearest;
  float gap2 = out.length2();
  if (gap2 <= rounding * rounding) {
    btVector3 normal;
    if (gap2 > 1e-12f) {
      normal = out / std::sqrt(gap2);
    } else {
      // Inside the core: out through the nearest face.
      int axis = 0;
      float least = kNone;
      for (int i = 0; i < 3; ++i) {
        float depth = core[i] - std::fabs(o[i]);
        if (depth < least) {
          least = depth;
          axis = i;
        }
      }
      normal.setZero();
      normal[axis] = o[axis] >= 0.0f ? 1.0f : -1.0f;
    }
    if (normal.dot(d) >= 0.0f) return SphereCast::Miss;
    return finish(pose, o, d, 0.0f, normal, sphereRadius, hit);
  }

  // The box grown by the rounding on every side: where the ray enters it, and through which face.
  float enter = 0.0f, leave = length;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    float half = core[i] + rounding;
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > half) return SphereCast::Miss;
      continue;
    }
    float t1 = (-half - o[i]) / d[i], t2 = (half - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      face = i;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return SphereCast::Miss;
  }
  // Which sides of the core the entry point lies beyond: one, a face; two, an edge; three, a corner. (A start
  // inside the grown box but clear of the rounding lies beyond two or three.)
  btVector3 p = o + d * enter;
  int beyond = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i]) > core[i]) ++beyond;
  if (beyond <= 1 && face >= 0) {
    btVector3 normal(0, 0, 0);
    normal[face] = d[face] > 0.0f ? -1.0f : 1.0f;
    return finish(pose, o, d, enter, normal, sphereRadius, hit);
  }
  // Rounded edges and corners: the capsules along the three edges of the core's corner nearest the entry point,
  // among which is the one the sphere meets first.
  float best = kNone;
  btVector3 corner(p.x() >= 0 ? core.x() : -core.x(), p.y() >= 0 ? core.y() : -core.y(), p.z() >= 0 ? core.z() : -core.z());
  for (int axis = 0; axis < 3; ++axis) {
    btVector3 a = corner, b = corner;
    a[axis] = -core[axis];
    b[axis] = core[axis];
    best = std::min(best, rayToSegment(o, d, a, b, rounding));
  }
  if (best == kNone || best > length) return SphereCast::Miss;
  btVector3 centre = o + d * best;
  btVector3 onCore(std::clamp(centre.x(), -core.x(), core.x()), std::clamp(centre.y(), -core.y(), core.y()),
                   std::clamp(centre.z(), -core.z(), core.z()));
  btVector3 normal = centre - onCore;
  if (normal.length2() < 1e-12f) return SphereCast::Miss;
  return finish(pose, o, d, best, normal.normalized(), sphereRadius, hit);
}

// Against the segment a..b rounded by `rounding` (a capsule; a sphere when a == b), in the shape's axes.
SphereCast castRoundedSegment(const btVector3& a, const btVector3& b, float rounding, const btTransform& pose,
                              const btVector3& o, const btVector3& d, float length, float sphereRadius,
                              SphereCastHit& hit) {
  btVector3 out = o - closestOnSegment(o, a, b);
  if (out.length2() <= rounding * rounding) {
    if (out.length2() < 1e-12f || out.dot(d) >= 0.0f) return SphereCast::Miss;
    return finish(pose, o, d, 0.0f, out.normalized(), sphereRadius, hit);
  }
  float t = rayToSegment(o, d, a, b, rounding);
  if (t == kNone || t > length) return SphereCast::Miss;
  btVector3 centre = o + d * t;
  btVector3 normal = centre - closestOnSegment(centre, a, b);
  if (normal.length2() < 1e-12f) return SphereCast::Miss;
  return finish(pose, o, d, t, normal.normalized(), sphereRadius, hit);
}

// The point of the triangle a, b, c nearest to p.
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  btVector3 bp = p - b;
  float d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  float d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float denominator = 1.0f / (va + vb + vc);
  return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// The first t in [0, length] at which the sphere o + d t of `radius` touches the triangle (from either side), and
// the triangle's normal there towards the sphere; false if it does not within length. A sphere that starts
// touching it hits at once when it moves into it and misses it when it moves away.
bool sphereToTriangle(const btVector3* v, const btVector3& o, const btVector3& d, float length, float radius,
                      float& t, btVector3& normal) {
  btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]);
  bool flat = face.length2() < 1e-12f;  // a sliver: its edges alone
  if (!flat) face.normalize();
  btVector3 gap = o - closestOnTriangle(o, v[0], v[1], v[2]);
  if (gap.length2() <= radius * radius) {
    if (gap.length2() > 1e-12f) normal = gap.normalized();
    else if (!flat) normal = face.dot(d) > 0.0f ? -face : face;
    else return false;
    if (normal.dot(d) >= 0.0f) return false;
    t = 0.0f;
    return true;
  }
  if (!flat) {
    // The face: where the sphere's front reaches its plane, if that point lies within it.
    float start = (o - v[0]).dot(face);
    btVector3 towards = start >= 0.0f ? face : -face;
    float closing = -d.dot(towards);
    if (closing > 1e-12f) {
      float at = (std::fabs(start) - radius) / closing;
      if (at >= 0.0f && at <= length) {
        btVector3 p = o + d * at - towards * radius;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i)
          inside = (v[(i + 1) % 3] - v[i]).cross(p - v[i]).dot(face) >= 0.0f;
        if (inside) {
          t = at;
          normal = towards;
          return true;
        }
      }
    }
  }
  // Otherwise an edge or a corner: the capsules round the edges.
  float best = kNone;
  for (int i = 0; i < 3; ++i) best = std::min(best, rayToSegment(o, d, v[i], v[(i + 1) % 3], radius));
  if (best == kNone || best > length) return false;
  btVector3 centre = o + d * best;
  btVector3 out = centre - closestOnTriangle(centre, v[0], v[1], v[2]);
  if (out.length2() < 1e-12f) return false;
  t = best;
  normal = out.normalized();
  return true;
}

// Each triangle of a mesh that the sphere's swept box meets, nearest hit kept (all in the mesh's axes).
class TriangleSweep : public btTriangleCallback {
 public:
  TriangleSweep(const btVector3& o, const btVector3& d, float length, float radius)
      : best_(length), o_(o), d_(d), radius_(radius) {}
  void processTriangle(btVector3* triangle, int, int) override {
    float t = 0.0f;
    btVector3 normal;
    if (sphereToTriangle(triangle, o_, d_, best_, radius_, t, normal) && (!found_ || t < best_)) {
      best_ = t;
      normal_ = normal;
      found_ = true;
    }
  }
  bool found_ = false;
  float best_;
  btVector3 normal_;

 private:
  btVector3 o_, d_;
  float radius_;
};

}  // namespace

SphereCast castSphere(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                      const btVector3& direction, float length, float radius, SphereCastHit& hit) {
  if (shape.getLocalScaling() != btVector3(1, 1, 1)) return SphereCast::NotExact;
  btTransform toLocal = pose.inverse();
  btVector3 o = toLocal * from;
  btVector3 d = toLocal.getBasis() * direction;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      // Bullet's box is its core rounded by the margin.
      const auto& box = static_cast<const btBoxShape&>(shape);
      return castRoundedBox(box.getHalfExtentsWithoutMargin(), box.getMargin() + radius, pose, o, d, length, radius, hit);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const auto& sphere = static_cast<const btSphereShape&>(shape);
      btVector3 centre(0, 0, 0);
      return castRoundedSegment(centre, centre, sphere.getRadius() + radius, pose, o, d, length, radius, hit);
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      btVector3 end(0, 0, 0);
      end[capsule.getUpAxis()] = capsule.getHalfHeight();
      return castRoundedSegment(-end, end, capsule.getRadius() + radius, pose, o, d, length, radius, hit);
    }
    case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
      // The mesh's tree gives the triangles near the sweep; each is met exactly.
      auto& mesh = const_cast<btBvhTriangleMeshShape&>(static_cast<const btBvhTriangleMeshShape&>(shape));
      TriangleSweep sweep(o, d, length, radius);
      btVector3 reach(radius, radius, radius);
      if (!sweepTree(mesh, o, o + d * length, radius, sweep))
        mesh.performConvexcast(&sweep, o, o + d * length, -reach, reach);
      if (!sweep.found_) return SphereCast::Miss;
      return finish(pose, o, d, sweep.best_, sweep.normal_, radius, hit);
    }
    default:
      return SphereCast::NotExact;
  }
}

// Bullet's own walk of the tree for a sweep also tests a ray against each box met, with divisions at every node; the
// triangles that test leaves out cannot be touched (their boxes, rounded outwards, lie beyond the sphere's reach),
// so handing them too changes no hit, while those that can be touched come in the same order.
bool sweepTree(btBvhTriangleMeshShape& mesh, const btVector3& from, const btVector3& to, float radius,
               btTriangleCallback& visit) {
  btOptimizedBvh* tree = mesh.getOptimizedBvh();
  btStridingMeshInterface* data = mesh.getMeshInterface();
  if (!tree || !tree->isQuantized() || !data || data->getNumSubParts() != 1) return false;
  const unsigned char* vertices = nullptr;
  const unsigned char* indices = nullptr;
  int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
  PHY_ScalarType vertexType, indexType;
  data->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride, &indices, indexStride,
                                         faceCount, indexType, 0);
  bool readable = vertexType == PHY_FLOAT && indexType == PHY_INTEGER;
  if (readable) {
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    btVector3 reach(radius, radius, radius);
    unsigned short queryLow[3], queryHigh[3];
    tree->quantizeWithClamp(queryLow, low - reach, 0);
    tree->quantizeWithClamp(queryHigh, high + reach, 1);
    const btQuantizedBvhNode* nodes = &tree->getQuantizedNodeArray()[0];
    int end = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    btVector3 triangle[3];
    for (int i = 0; i < end;) {
      const btQuantizedBvhNode& node = nodes[i];
      bool meets = testQuantizedAabbAgainstQuantizedAabb(queryLow, queryHigh, node.m_quantizedAabbMin,
                                                         node.m_quantizedAabbMax);
      if (!node.isLeafNode()) {
        i += meets ? 1 : node.getEscapeIndex();
        continue;
      }
      if (meets) {
        auto* corners = reinterpret_cast<const int*>(indices + node.getTriangleIndex() * indexStride);
        for (int k = 0; k < 3; ++k) {
          auto* v = reinterpret_cast<const float*>(vertices + corners[k] * vertexStride);
          triangle[k] = btVector3(v[0], v[1], v[2]);
        }
        visit.processTriangle(triangle, 0, node.getTriangleIndex());
      }
      ++i;
    }
  }
  data->unLockReadOnlyVertexBase(0);
  return readable;
}

}  // namespace airtime
