/*
 * Holds the GLSL text for three vertex and fragment pairs: surfaces, shadow depth and overlay. The
 * shadow pair writes depth through uLightViewProjection; the surface pair projects each point the
 * same way and compares it with that depth, so both passes need the same light and model matrices.
 * Each string starts with #version right after the opening parenthesis, because GLSL ES accepts
 * nothing before it.
 */
#include "platform/gl/gl_shaders.h"

namespace host::gl {

// vLight stays undivided here; the fragment stage does the divide by w. uNormalMatrix is separate
// from uModel so that non-uniform scale can keep normals perpendicular.
const char* const kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uUvTransform;  // scale in xy, offset in zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Shadow bias grows as light grazes the surface: ndl 1 gives 1x uShadowBias, ndl 0.25 gives 3.25x.
// Points outside the shadow map count as fully lit. Emission is added after lighting but before
// fog, so it fades with distance, while alpha ignores both. Linear fog from 10 to 50 keeps half
// the colour at distance 30; the 1e-4 floor avoids dividing by zero when start equals end.
const char* const kSurfaceFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform bool uLit;
uniform bool uReceiveShadows;
uniform bool uFogged;
uniform vec3 uToLight;       // unit, towards the sun
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uAmbient;
uniform bool uShadows;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec2 uShadowStep;    // filter spread in shadow-map uv
uniform vec3 uCameraPosition;
uniform int uFogMode;        // 0 none, 1 linear, 2 exponential
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // start, end, density
out vec4 fragColor;

// 3x3 taps of the comparison sampler, each already a bilinear 2x2 compare.
float SunVisibility(float slope) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float depth = p.z - uShadowBias * (1.0 + 3.0 * slope);
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowStep, depth));
    }
  }
  return sum / 9.0;
}

void main() {
  vec4 base = uColor * texture(uTexture, vUv) * vColor;
  vec3 rgb = base.rgb;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, uToLight), 0.0);
    float sun = ndl;
    if (uShadows && uReceiveShadows && ndl > 0.0) {
      sun *= mix(1.0, SunVisibility(1.0 - ndl), uShadowStrength);
    }
    rgb = base.rgb * (uAmbient + uLightColor * sun);
  }
  rgb += uEmission;
  if (uFogged && uFogMode != 0) {
    float d = distance(vWorld, uCameraPosition);
    float keep = uFogMode == 1
        ? clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0)
        : exp(-uFogParams.z * d);
    rgb = mix(uFogColor, rgb, keep);
  }
  fragColor = vec4(rgb, base.a);
}
)";

// Reads only location 0, the position slot of the surface shader too, so the same vertex layout
// can feed both.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without it, yet ES needs a fragment stage to link.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Maps 0..uScreenSize to clip space -1..1: x 200 on an 800 wide screen becomes -0.5. uScreenSize
// must not be zero.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace host::gl
