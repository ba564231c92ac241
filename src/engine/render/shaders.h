// The renderer's shaders, without their version line: GLSL 3.30 core gets "#version 330 core", GLSL ES 3.00
// gets "#version 300 es" and a default precision. Nothing in them is fixed-function.
//
// One surface shader draws every mesh, text, particle and projected quad: colour × vertex colour (× texture
// with TEXTURED), cut out below a cutoff with CUTOUT, and with LIT lit by the sun and the hemisphere of sky
// and ground, then fogged with distance; WATER adds moving ripples, the sky's reflection and the sun's glint.
// Each mix of those defines is compiled as its own program when first drawn, so a surface pays only for what
// it uses (software rasterisers run every instruction for every pixel). The sky shader fills what the
// surfaces left empty. Both read the camera, the light and the fog from the "Frame" uniform block.
#pragma once

namespace airtime::shaders {

inline constexpr const char* kDesktopPreamble = "#version 330 core\n";
inline constexpr const char* kEsPreamble = "#version 300 es\nprecision highp float;\n";

// Binding point of the "Frame" block.
inline constexpr unsigned kFrameBlockBinding = 0;

inline constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
  mat4 uViewProjection;
  vec4 uCameraPosition;  // w: game time in seconds, wrapped
  vec4 uTowardsSun;      // w: cosine of the sun disc's radius
  vec4 uSunColor;
  vec4 uAmbientSky;
  vec4 uAmbientGround;
  vec4 uSkyZenith;
  vec4 uSkyHorizon;
  vec4 uSkyGround;
  vec4 uFogColor;        // w: how much the sun's glow tints the fog (0 without a sky)
  vec4 uFogRange;        // x: start in metres, y: 1 / (end - start)
};
)";

inline constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy: scale, zw: offset
uniform vec3 uBoxSize;      // a primitive's size, whose uv are metres along its faces; zero for meshes
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef LIT
out vec3 vWorldPosition;
out vec3 vNormal;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef TEXTURED
  vec2 uv = aUv;
  if (dot(uBoxSize, uBoxSize) > 0.0) {
    vec3 metres = aPosition * uBoxSize;
    vec3 facing = abs(aNormal);
    uv = facing.y >= max(facing.x, facing.z) ? metres.xz : (facing.x >= facing.z ? metres.zy : metres.xy);
  }
  vUv = uv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef LIT
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
#endif
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef LIT
in vec3 vWorldPosition;
in vec3 vNormal;
#endif
uniform vec4 uColor;
uniform float uCutoff;  // CUTOUT: fragments less opaque than this are not drawn
out vec4 fragColor;

#ifdef WATER
// The slope of three waves running across the surface.
vec2 rippleSlope(vec2 p, float t) {
  vec2 slope = vec2(0.0);
  vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.5, 0.87), d3 = vec2(0.1, -1.0);
  slope += d1 * (0.12 * cos(dot(d1, p) * 0.9 + t * 1.3));
  slope += d2 * (0.09 * cos(dot(d2, p) * 1.7 + t * 2.1));
  slope += d3 * (0.07 * cos(dot(d3, p) * 3.1 + t * 2.9));
  return slope;
}
#endif

void main() {
  vec4 base = uColor * vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
#ifdef CUTOUT
  if (base.a < uCutoff) discard;
#endif
#ifdef LIT
  vec3 toCamera = uCameraPosition.xyz - vWorldPosition;
  float distanceToCamera = length(toCamera);
  vec3 view = toCamera / max(distanceToCamera, 1e-4);
  vec3 n = normalize(vNormal);
#ifdef WATER
  vec2 slope = rippleSlope(vWorldPosition.xz, uCameraPosition.w);
  n = normalize(n + vec3(-slope.x, 0.0, -slope.y));
#endif
  vec3 light = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5) +
               uSunColor.rgb * max(dot(n, uTowardsSun.xyz), 0.0);
  vec3 color = base.rgb * light;
#ifdef WATER
  // More of the sky, and less of what lies under the water, the flatter the surface is seen.
  float grazing = 1.0 - max(dot(n, view), 0.0);
  float fresnel = 0.08 + 0.92 * grazing * grazing * grazing;
  vec3 mirrored = reflect(-view, n);
  vec3 sky = mix(uSkyHorizon.rgb, uSkyZenith.rgb, clamp(mirrored.y * 2.0, 0.0, 1.0));
  color = mix(color, sky, 0.8 * fresnel);
  float glint = pow(max(dot(mirrored, uTowardsSun.xyz), 0.0), 64.0);
  color += uSunColor.rgb * (1.5 * glint);
  base.a = min(1.0, mix(base.a, 1.0, fresnel) + glint);
#endif
  float fog = clamp((distanceToCamera - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  float sunward = max(dot(-view, uTowardsSun.xyz), 0.0);
  vec3 fogColor = uFogColor.rgb + uSunColor.rgb * (uFogColor.w * pow(sunward, 8.0));
  fragColor = vec4(mix(color, fogColor, fog), base.a);
#else
  fragColor = base;
#endif
}
)";

// A triangle over the whole picture at the far plane, drawn after the opaque surfaces with the depth test, so
// only the pixels they left empty run the sky's colours.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition.xyz;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDirection);
  vec3 color = d.y >= 0.0 ? mix(uSkyHorizon.rgb, uSkyZenith.rgb, smoothstep(0.0, 0.5, d.y))
                          : mix(uSkyHorizon.rgb, uSkyGround.rgb, min(-d.y * 6.0, 1.0));
  float sunward = max(dot(d, uTowardsSun.xyz), 0.0);
  color += uSunColor.rgb * (uFogColor.w * pow(sunward, 8.0));
  float disc = smoothstep(uTowardsSun.w, mix(uTowardsSun.w, 1.0, 0.3), sunward);
  fragColor = vec4(mix(color, vec3(1.0, 0.98, 0.9), disc), 1.0);
}
)";

}  // namespace airtime::shaders
