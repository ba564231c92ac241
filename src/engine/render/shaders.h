// The renderer's shaders, without their version line: GLSL 3.30 core gets "#version 330 core", GLSL ES 3.00
// gets "#version 300 es" and a default precision. Nothing in them is fixed-function. One program draws every
// surface: texture × colour × vertex colour, lit by one directional light with distance fog, or unlit.
#pragma once

namespace airtime::shaders {

inline constexpr const char* kDesktopPreamble = "#version 330 core\n";
inline constexpr const char* kEsPreamble = "#version 300 es\nprecision highp float;\n";

inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform float uCutoff;  // fragments less opaque than this are not drawn (below 0: all are)
uniform float uUnlit;   // 1: the colour as it is, no light and no fog
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end in metres
out vec4 fragColor;
void main() {
  vec4 base = texture(uTexture, vUv) * uColor * vColor;
  if (base.a < uCutoff) discard;
  if (uUnlit > 0.5) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  float distanceToCamera = length(vWorldPosition - uCameraPosition);
  float fog = clamp((distanceToCamera - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

}  // namespace airtime::shaders
