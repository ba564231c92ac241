// The renderer's shaders, without their version line: GLSL 3.30 core gets "#version 330 core", GLSL ES 3.00
// gets "#version 300 es" and a default precision. Nothing in them is fixed-function.
#pragma once

namespace airtime::shaders {

inline constexpr const char* kDesktopPreamble = "#version 330 core\n";
inline constexpr const char* kEsPreamble = "#version 300 es\nprecision highp float;\n";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end in metres
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse);
  float distanceToCamera = length(vWorldPosition - uCameraPosition);
  float fog = clamp((distanceToCamera - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog), uColor.a);
}
)";

}  // namespace airtime::shaders
