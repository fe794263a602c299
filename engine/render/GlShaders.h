#pragma once
// GLSL ES 3.00 sources of the GL back end. Each is compiled behind a version header chosen
// for the context ("#version 300 es" with precisions, or "#version 330 core"), so the same
// bodies serve desktop GL, GL ES and WebGL 2.

#include <string>

namespace Engine::Render::Shaders {

// The lit surface shader. Each material and frame picks a variant through the defines
// TEXTURED, UNLIT, SHADOWS (SHADOW_TAPS 1 or 4), POINT_LIGHTS, FOG and DEPTH_FOG (0 or 1):
// a software rasteriser runs both sides of every branch for every pixel, so features a draw
// does not use are compiled out rather than skipped at run time.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aFaceNormal;  // on the last corner of each triangle
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uMatColor;
uniform vec3 uCameraPos;
invariant gl_Position;  // the depth pre-pass must produce the very same depths
out vec3 vWorld;
out vec4 vColor;
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
out vec3 vShadow;
#endif
#if !UNLIT
uniform vec3 uSunDir;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
// Shading is flat: what depends only on the face's normal is the same all over the face,
// so it is worked out here and taken from the triangle's last corner.
flat out vec3 vAmbient;
flat out float vSunFacing;
#if POINT_LIGHTS
flat out vec3 vNormal;
#endif
#endif
#if FOG && DEPTH_FOG
uniform vec3 uViewForward;
uniform vec2 uFogRange;
out float vFog;
#endif
// What is affine in the position is worked out here, once per vertex: interpolating it
// gives the same value per pixel as working it out there.
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = uMatColor * aColor * aTint;
#if TEXTURED
    vUv = aUv;
#endif
#if SHADOWS
    // The sun's projection is orthographic (w stays 1): map coordinates in [0, 1].
    vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;
#endif
#if !UNLIT
    // The model's cofactor matrix (its inverse transpose up to scale) keeps normals square
    // to their faces under any scale; the sign does not matter, as the normal is turned to
    // the eye. Every point of a face is on the same side of it, so this corner decides.
    mat3 m = mat3(model);
    vec3 n = normalize(cross(m[1], m[2]) * aFaceNormal.x + cross(m[2], m[0]) * aFaceNormal.y +
                       cross(m[0], m[1]) * aFaceNormal.z);
    n = dot(n, uCameraPos - world.xyz) < 0.0 ? -n : n;
    vSunFacing = max(dot(n, -uSunDir), 0.0);
    vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#if POINT_LIGHTS
    vNormal = n;
#endif
#endif
#if FOG && DEPTH_FOG
    // Unclamped here: clamping an interpolated affine value is exact, interpolating a
    // clamped one is not.
    vFog = (dot(world.xyz - uCameraPos, uViewForward) - uFogRange.x) /
           max(uFogRange.y - uFogRange.x, 0.001);
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if SHADOWS
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
#endif
#if !UNLIT
flat in vec3 vAmbient;
flat in float vSunFacing;
#if POINT_LIGHTS
flat in vec3 vNormal;
#endif
#endif
out vec4 fragColor;
uniform vec3 uEmissive;
uniform vec3 uCameraPos;
uniform vec3 uSunColor;
#if POINT_LIGHTS
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
#endif
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#if FOG && DEPTH_FOG
in float vFog;
#endif

#if SHADOWS
float ShadowFactor(float ndl) {
    vec3 p = vShadow;
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
    float z = p.z - bias;
#if SHADOW_TAPS == 4
    // Four filtered taps half a texel either side of the point, taken as what they add up
    // to: the 3x3 texels around the point's own, weighted (1 - f) / 2, 1 / 2, f / 2 along each
    // axis (f: the point's place inside its texel). The map is sampled nearest here, so
    // that is nine single-texel compares instead of sixteen filtered ones. The texel size is
    // a power of two, so f is worked out exactly as the sampler picks the texel.
    vec2 f = fract(p.xy / uShadowTexel);
    vec3 wx = vec3(1.0 - f.x, 1.0, f.x) * 0.5;
    vec3 wy = vec3(1.0 - f.y, 1.0, f.y) * 0.5;
    vec3 c = vec3(p.xy, z);
    vec3 row0 = vec3(textureOffset(uShadowMap, c, ivec2(-1, -1)),
                     textureOffset(uShadowMap, c, ivec2(0, -1)),
                     textureOffset(uShadowMap, c, ivec2(1, -1)));
    vec3 row1 = vec3(textureOffset(uShadowMap, c, ivec2(-1, 0)), texture(uShadowMap, c),
                     textureOffset(uShadowMap, c, ivec2(1, 0)));
    vec3 row2 = vec3(textureOffset(uShadowMap, c, ivec2(-1, 1)),
                     textureOffset(uShadowMap, c, ivec2(0, 1)),
                     textureOffset(uShadowMap, c, ivec2(1, 1)));
    float s = dot(wy, vec3(dot(wx, row0), dot(wx, row1), dot(wx, row2)));
#else
    float s = texture(uShadowMap, vec3(p.xy, z));
#endif
    // Outside the map nothing is known to shade the point (a select, not a branch).
    bvec4 outside = bvec4(p.z >= 1.0, any(lessThanEqual(p.xy, vec2(0.0))),
                          any(greaterThanEqual(p.xy, vec2(1.0))), false);
    return any(outside) ? 1.0 : s;
}
#endif

void main() {
    vec4 base = vColor;
#if TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 color = base.rgb;
#if !UNLIT
    float ndl = vSunFacing;
#if SHADOWS
    // Faces turned from the sun get no sun light, so their lookup result does not matter.
    float shadow = mix(1.0, ShadowFactor(ndl), uShadowStrength);
#else
    float shadow = 1.0;
#endif
    vec3 light = vAmbient + uSunColor * ndl * shadow;
#if POINT_LIGHTS
    vec3 n = vNormal;
    for (int i = 0; i < 8; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * (att * att * max(dot(n, d / max(dist, 0.0001)), 0.0));
    }
#endif
    color *= light;
#endif
    color += uEmissive;
#if FOG && DEPTH_FOG
    color = mix(color, uFogColor, clamp(vFog, 0.0, 1.0));
#elif FOG
    float f = clamp((length(vWorld - uCameraPos) - uFogRange.x) /
                    max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
    fragColor = vec4(color, base.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProj;  // or the camera's view-projection in the depth pre-pass
invariant gl_Position;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uLightViewProj * world;
}
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's vertex stage: the view ray through each corner of the full-screen triangle, so
// the fragment stage only normalizes the interpolated ray.
inline constexpr const char* kSkyRayVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = w.xyz / w.w - uCameraPos;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uSunDisc;
void main() {
    vec3 dir = normalize(vRay);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, sqrt(t)) : mix(uHorizon, uBottom, sqrt(-t));
    if (uSunDisc == 1) {
        float s = max(dot(dir, -uSunDir), 0.0);
        float g = s * s;
        g *= g;
        g *= g;
        g *= g;
        g *= g;
        g *= g;  // s^64: the glow around the disc
        c += uSunColor * (smoothstep(0.9985, 0.9995, s) + 0.25 * g);
    }
    fragColor = vec4(c, 1.0);
}
)";

inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out vec3 vParams;
out float vDist;
void main() {
    float c = cos(aParams.x), s = sin(aParams.x);
    vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 world = aCenterSize.xyz + (uCamRight * r.x + uCamUp * r.y) * (aCenterSize.w * 0.5);
    vUv = aCorner;
    vColor = aColor;
    vParams = aParams.yzw;
    vDist = length(world - uCameraPos);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vParams;
in float vDist;
out vec4 fragColor;
uniform vec2 uFogRange;
uniform int uFog;
void main() {
    float d = length(vUv);
    float a = 1.0 - smoothstep(clamp(vParams.x, 0.0, 0.99), 1.0, d);
    if (vParams.y > 0.5) {
        vec2 q = abs(vUv);
        float rays = max((1.0 - smoothstep(0.0, 0.12, q.x)) * (1.0 - q.y),
                         (1.0 - smoothstep(0.0, 0.12, q.y)) * (1.0 - q.x));
        a = max(rays, 1.0 - smoothstep(0.0, 0.4, d));
    }
    if (uFog == 1)
        a *= 1.0 - clamp((vDist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDist = length(aPosition - uCameraPos);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vDist;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFog;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a <= 0.003) discard;
    if (uFog == 1) {
        float f = clamp((vDist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    fragColor = c;
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                       0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// UI shapes without a texture (panels, bars, buttons): no lookup per pixel, which is most
// of what a filled shape costs a software rasteriser.
inline constexpr const char* kUiSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The render scale's stretch to full size: one filtered lookup per output pixel, drawn as
// the copy that presents the frame (cheaper than a scaled blit on a software rasteriser).
inline constexpr const char* kUpscaleFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uScene;
void main() { fragColor = vec4(texture(uScene, vNdc * 0.5 + 0.5).rgb, 1.0); }
)";

// The FXAA's vertex stage: each pixel's texture coordinate, and the size of a texel as a flat
// value (a uniform read in a fragment shader costs llvmpipe a gather per component, and
// 1 / textureSize two divisions per eight pixels). The coordinate is interpolated without
// perspective where the context offers it (FXAA_INTERP, see FxaaHeader): w is 1 over the
// full-screen triangle, so both forms give the same values, but perspective interpolation
// costs a software rasteriser a division and a multiply per pixel. A pixel's place in its
// 2x2 quad still comes from gl_FragCoord: only that follows the quads as they lie in the
// window, whose rows the driver may store flipped. The scene sampler is highp in both stages
// (their precisions must match): a mediump read is rounded to half floats and back there.
inline constexpr const char* kFxaaVertex = R"(
uniform highp sampler2D uScene;
FXAA_INTERP out vec2 vUv;
flat out vec2 vTexel;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    vTexel = 1.0 / vec2(textureSize(uScene, 0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The header the FXAA's stages are compiled behind: `base` (a version line first) with
// FXAA_INTERP defined as `noperspective` where the context has it (GL 3.3 core always; GL ES
// through GL_NV_shader_noperspective_interpolation, whose directive must follow the version
// line), else as nothing (perspective interpolation, the same values at w = 1).
inline std::string FxaaHeader(const char* base, bool gles, bool noperspective) {
    std::string header = base;
    if (noperspective && gles) {
        const std::size_t line = header.find('\n');
        header.insert(line == std::string::npos ? header.size() : line + 1,
                      "#extension GL_NV_shader_noperspective_interpolation : require\n");
    }
    header += noperspective ? "#define FXAA_INTERP noperspective\n" : "#define FXAA_INTERP\n";
    return header;
}

// Fast approximate anti-aliasing over the finished scene, drawn as the copy that presents it
// (the UI comes after). A pixel that stands out from its four neighbours is blended with the
// neighbour across the steeper edge, by how much it stands out; on flat areas the amount is
// zero and the pixel passes unchanged. Green stands in for luma.
//
// Made for software rasterisers, which run both sides of every branch and pay for each texel
// read: pixels are shaded in 2x2 quads, so each takes the neighbour that shares its quad in x
// and in y from the screen-space derivative of its own colour and reads only the two beyond
// the quad (three reads instead of five), with selects instead of branches. The renderer uses
// it where the probe below shows per-pixel derivatives, else the five-read form after it. The
// scene texture is sampled nearest at texel centres; at the picture's border the read beyond
// it clamps to the border pixel itself.
inline constexpr const char* kFxaaFragment = R"(
FXAA_INTERP in vec2 vUv;
flat in vec2 vTexel;
out vec4 fragColor;
uniform highp sampler2D uScene;
void main() {
    // +1 where the quad's other pixel lies right of (above) this one, -1 where left (below).
    vec2 side = 2.0 - 4.0 * fract(gl_FragCoord.xy * 0.5);
    vec2 beyondUv = vUv - side * vTexel;
    vec3 m = texture(uScene, vUv).rgb;
    vec3 ddx = dFdx(m), ddy = dFdy(m);
    vec3 beyondX = texture(uScene, vec2(beyondUv.x, vUv.y)).rgb;
    vec3 beyondY = texture(uScene, vec2(vUv.x, beyondUv.y)).rgb;
    // Luma steps to the neighbours in the quad (a in x, c in y) and beyond it (b, d).
    float a = side.x * ddx.g, b = beyondX.g - m.g, c = side.y * ddy.g, d = beyondY.g - m.g;
    float range = max(max(max(a, b), max(c, d)), 0.0) - min(min(min(a, b), min(c, d)), 0.0);
    float sub = abs(a + b + c + d) * 0.25 / (range < 0.05 ? 1e6 : range);
    sub = sub * sub * (3.0 - 2.0 * sub);
    float amount = sub * sub * 0.5;
    bool acrossY = abs(c + d) >= abs(a + b);  // the edge runs along x: blend up or down
    bool inQuad = abs(acrossY ? c : a) >= abs(acrossY ? d : b);
    vec3 beyond = acrossY ? beyondY : beyondX;
    vec3 toward = inQuad ? (acrossY ? side.y : side.x) * (acrossY ? ddy : ddx) : beyond - m;
    fragColor = vec4(m + amount * toward, 1.0);
}
)";

// The same anti-aliasing reading all five texels, for drivers whose derivatives are shared
// by a whole quad (drawn with kSkyVertex behind the plain header).
inline constexpr const char* kFxaaFiveReadFragment = R"(
out vec4 fragColor;
uniform highp sampler2D uScene;
void main() {
    ivec2 px = ivec2(gl_FragCoord.xy);
    ivec2 hi = textureSize(uScene, 0) - 1;
    vec3 m = texelFetch(uScene, px, 0).rgb;
    vec3 n = texelFetch(uScene, min(px + ivec2(0, 1), hi), 0).rgb;
    vec3 s = texelFetch(uScene, max(px - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(uScene, min(px + ivec2(1, 0), hi), 0).rgb;
    vec3 w = texelFetch(uScene, max(px - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lm = m.g, ln = n.g, ls = s.g, le = e.g, lw = w.g;
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float range = max(lm, max(max(ln, ls), max(le, lw))) - lo;
    float sub = clamp(abs(0.25 * (ln + ls + le + lw) - lm) / max(range, 1.0 / 64.0), 0.0, 1.0);
    sub = sub * sub * (3.0 - 2.0 * sub);
    float amount = sub * sub * 0.5 * step(0.05, range);
    bool horizontal = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    vec3 ns = abs(ln - lm) >= abs(ls - lm) ? n : s;
    vec3 ew = abs(le - lm) >= abs(lw - lm) ? e : w;
    fragColor = vec4(mix(m, horizontal ? ns : ew, amount), 1.0);
}
)";

// What the quad-sharing FXAA relies on, checked once on a tiny picture through the FXAA's own
// vertex stage and header: derivatives that differ per pixel across a 2x2 quad, and quads
// that start at even pixel coordinates. Writes the red of the pixel's quad neighbour in x
// (red) and in y (green), worked out as the FXAA does.
inline constexpr const char* kQuadProbeFragment = R"(
FXAA_INTERP in vec2 vUv;
out vec4 fragColor;
uniform highp sampler2D uScene;
void main() {
    vec2 side = 2.0 - 4.0 * fract(gl_FragCoord.xy * 0.5);
    float m = texture(uScene, vUv).r;
    fragColor = vec4(m + side.x * dFdx(m), m + side.y * dFdy(m), m, 1.0);
}
)";

}  // namespace Engine::Render::Shaders
