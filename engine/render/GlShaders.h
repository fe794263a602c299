#pragma once
// GLSL ES 3.00 sources of the GL back end. Each is compiled behind a version header chosen
// for the context ("#version 300 es" with precisions, or "#version 330 core"), so the same
// bodies serve desktop GL, GL ES and WebGL 2.

namespace Engine::Render::Shaders {

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
invariant gl_Position;  // the depth pre-pass must produce the very same depths
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor * aTint;
    vUv = aUv;
    vShadow = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 uMatColor;
uniform vec3 uEmissive;
uniform int uTextured;
uniform int uUnlit;
uniform int uReceiveShadows;
uniform int uFog;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uShadowTaps;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec3 uFogColor;
uniform vec2 uFogRange;

float ShadowFactor(float ndl) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
    float z = p.z - bias;
    if (uShadowTaps < 4) return texture(uShadowMap, vec3(p.xy, z));
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, z));
    return s * 0.25;
}

void main() {
    vec4 base = uMatColor * vColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        // Flat shading: the face normal from the screen-space slope of the position.
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
        float ndl = max(dot(n, -uSunDir), 0.0);
        float shadow = 1.0;
        if (uShadows == 1 && uReceiveShadows == 1 && ndl > 0.0)
            shadow = mix(1.0, ShadowFactor(ndl), uShadowStrength);
        vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uSunColor * ndl * shadow;
        for (int i = 0; i < 8; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPos[i].xyz - vWorld;
            float dist = length(d);
            float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i] * (att * att * max(dot(n, d / max(dist, 0.0001)), 0.0));
        }
        color *= light;
    }
    color += uEmissive;
    if (uFog == 1) {
        float f = clamp((length(vWorld - uCameraPos) - uFogRange.x) /
                        max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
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

// Fast approximate anti-aliasing over the finished scene (before the UI): blends along
// the local edge direction found from the luma of the four diagonal neighbours.
inline constexpr const char* kFxaaFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uInvSize;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    // The neighbourhood needs no filtering: exact texel reads are much cheaper.
    ivec2 px = ivec2(gl_FragCoord.xy);
    ivec2 hi = textureSize(uScene, 0) - 1;
    vec3 rgbM = texelFetch(uScene, px, 0).rgb;
    vec3 rgbNW = texelFetch(uScene, clamp(px + ivec2(-1, -1), ivec2(0), hi), 0).rgb;
    vec3 rgbNE = texelFetch(uScene, clamp(px + ivec2(1, -1), ivec2(0), hi), 0).rgb;
    vec3 rgbSW = texelFetch(uScene, clamp(px + ivec2(-1, 1), ivec2(0), hi), 0).rgb;
    vec3 rgbSE = texelFetch(uScene, clamp(px + ivec2(1, 1), ivec2(0), hi), 0).rgb;
    float lM = Luma(rgbM), lNW = Luma(rgbNW), lNE = Luma(rgbNE), lSW = Luma(rgbSW),
          lSE = Luma(rgbSE);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) {
        fragColor = vec4(rgbM, 1.0);
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
    float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uInvSize;
    vec3 rgbA = 0.5 * (texture(uScene, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                       texture(uScene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 rgbB = rgbA * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb +
                                     texture(uScene, uv + dir * 0.5).rgb);
    float lB = Luma(rgbB);
    fragColor = vec4((lB < lMin || lB > lMax) ? rgbA : rgbB, 1.0);
}
)";

// A lean FXAA for software rasterisers, drawn straight into the presented picture: green as
// luma, the edge direction from the four diagonal neighbours, two filtered taps along the
// edge, and no data-dependent branch (a software rasteriser would run both sides anyway).
// On flat areas the direction is zero and both taps read the pixel itself.
inline constexpr const char* kFxaaLiteFragment = R"(
out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uInvSize;
void main() {
    ivec2 px = ivec2(gl_FragCoord.xy);
    ivec2 hi = textureSize(uScene, 0) - 1;
    float gNW = texelFetch(uScene, clamp(px + ivec2(-1, 1), ivec2(0), hi), 0).g;
    float gNE = texelFetch(uScene, clamp(px + ivec2(1, 1), ivec2(0), hi), 0).g;
    float gSW = texelFetch(uScene, clamp(px + ivec2(-1, -1), ivec2(0), hi), 0).g;
    float gSE = texelFetch(uScene, clamp(px + ivec2(1, -1), ivec2(0), hi), 0).g;
    vec2 dir = vec2((gSW + gSE) - (gNW + gNE), (gNW + gSW) - (gNE + gSE));
    float reduce = max((gNW + gNE + gSW + gSE) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-4.0), vec2(4.0)) * uInvSize;
    vec2 uv = gl_FragCoord.xy * uInvSize;
    fragColor = vec4(0.5 * (texture(uScene, uv - dir * (1.0 / 6.0)).rgb +
                            texture(uScene, uv + dir * (1.0 / 6.0)).rgb), 1.0);
}
)";

}  // namespace Engine::Render::Shaders
