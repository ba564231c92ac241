// The renderer's shaders, without their version line: GLSL 3.30 core gets "#version 330 core", GLSL ES 3.00
// gets "#version 300 es" and a default precision. Nothing in them is fixed-function.
//
// One surface shader draws every mesh, text, particle and projected quad: colour × vertex colour (× texture
// with TEXTURED), cut out below a cutoff with CUTOUT, and with LIT lit by the sun and the hemisphere of sky
// and ground, then fogged with its depth in front of the camera; WATER adds moving ripples, the sky's
// reflection and the sun's glint. Each mix of those defines is compiled as its own program when first drawn,
// so a surface pays only for what it uses: a software rasteriser runs every instruction for every pixel.
// For the same reason what can be worked out per vertex is: the light of a directional sun on a flat face is
// the same at each of its corners, and the sky's colours change slowly across a dome of a few hundred
// vertices. The sky shader draws that dome and the sun's disc where the surfaces left the picture empty. Both
// read the camera, the light and the fog from the "Frame" uniform block.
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
  vec4 uFogColor;        // w: how much the sun's glow brightens the sky round it
  vec4 uFogRange;        // x: start in metres ahead of the camera, y: 1 / (end - start)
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
uniform vec4 uColor;
out vec4 vColor;            // colour × vertex colour, lit (but on water, which is lit per pixel)
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef WATER
out vec3 vWorldPosition;
out vec3 vNormal;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 color = uColor * aColor;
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
  vec3 n = normalize(uNormalMatrix * aNormal);
#ifdef WATER
  vWorldPosition = world.xyz;
  vNormal = n;
#else
  vec3 light = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5) +
               uSunColor.rgb * max(dot(n, uTowardsSun.xyz), 0.0);
  color.rgb *= light;
#endif
#endif
  vColor = color;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSurfaceFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef WATER
in vec3 vWorldPosition;
in vec3 vNormal;
#endif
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
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
#ifdef CUTOUT
  if (base.a < uCutoff) discard;
#endif
#ifdef LIT
#ifdef WATER
  vec3 view = normalize(uCameraPosition.xyz - vWorldPosition);
  vec2 slope = rippleSlope(vWorldPosition.xz, uCameraPosition.w);
  vec3 n = normalize(vNormal + vec3(-slope.x, 0.0, -slope.y));
  vec3 light = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5) +
               uSunColor.rgb * max(dot(n, uTowardsSun.xyz), 0.0);
  base.rgb *= light;
  // More of the sky, and less of what lies under the water, the flatter the surface is seen.
  float grazing = 1.0 - max(dot(n, view), 0.0);
  float fresnel = 0.08 + 0.92 * grazing * grazing * grazing;
  vec3 mirrored = reflect(-view, n);
  vec3 sky = mix(uSkyHorizon.rgb, uSkyZenith.rgb, clamp(mirrored.y * 2.0, 0.0, 1.0));
  base.rgb = mix(base.rgb, sky, 0.8 * fresnel);
  float glint = pow(max(dot(mirrored, uTowardsSun.xyz), 0.0), 64.0);
  base.rgb += uSunColor.rgb * (1.5 * glint);
  base.a = min(1.0, mix(base.a, 1.0, fresnel) + glint);
#endif
  // Fog by depth in front of the camera, which the rasteriser has at hand: 1 / w of a perspective view.
  float fog = clamp((1.0 / gl_FragCoord.w - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fragColor = vec4(mix(base.rgb, uFogColor.rgb, fog), base.a);
#else
  fragColor = base;
#endif
}
)";

// The sky: a dome of directions round the camera, each vertex coloured by its height above the horizon and
// its nearness to the sun, and the sun's disc, whose vertices bring their own colour. Both sit on the far
// plane (depth w / w) and are drawn after the opaque surfaces with the depth test, so they fill only what
// those left empty.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;  // a direction from the camera
layout(location = 3) in vec4 aColor;
uniform float uDisc;  // 1: the sun's disc, in its vertices' colours; 0: the dome
out vec4 vColor;
void main() {
  vec3 d = normalize(aPosition);
  vec3 color = d.y >= 0.0 ? mix(uSkyHorizon.rgb, uSkyZenith.rgb, smoothstep(0.0, 0.5, d.y))
                          : mix(uSkyHorizon.rgb, uSkyGround.rgb, min(-d.y * 6.0, 1.0));
  float glow = max(dot(d, uTowardsSun.xyz), 0.0);
  glow *= glow;
  glow *= glow;
  color += uSunColor.rgb * (uFogColor.w * glow * glow);
  vColor = uDisc > 0.5 ? aColor : vec4(color, 1.0);
  vec4 far = uViewProjection * vec4(uCameraPosition.xyz + d, 1.0);
  gl_Position = far.xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace airtime::shaders
