#include "engine/render/FrameBatches.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace Engine::Render {
namespace {

float MaxScale(const Matrix4& m) {
    return std::sqrt(
        std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                  glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// What a settled caster puts into the map: which mesh (and its edit), where.
std::uint64_t CasterHash(const DrawItem& item) {
    std::uint64_t h = 1469598103934665603ull;
    const std::uint64_t id = item.mesh->Id();
    const std::uint32_t version = item.mesh->Version();
    h = HashBytes(h, &id, sizeof(id));
    h = HashBytes(h, &version, sizeof(version));
    h = HashBytes(h, &item.model, sizeof(item.model));
    return Mix(h);
}

struct Candidate {
    const DrawItem* item;
    const Material* material;
    Vector3 center;
    float radius;
    float depth;
};

struct OpaqueOrder {
    float top;  // ground only: the height of its upper face
    float nearest;
    bool ground;
    DrawBatch batch;
};

// How far from the eye the near plane reaches: its corners for a perspective view.
float NearPlaneReach(const CameraView& cam, float aspect) {
    const float n = std::max(1e-4f, cam.nearClip);
    if (cam.orthographic)
        return n;
    const float halfH =
        n * std::tan(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    const float halfW = halfH * std::max(aspect, 1e-4f);
    return std::sqrt(n * n + halfH * halfH + halfW * halfW);
}

float MinScale(const Matrix4& m) {
    return std::sqrt(
        std::min({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                  glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

// True when the near plane may cut into the item's bounds: the eye lies within them, grown by
// the near plane's reach. The sphere test first keeps the inverse off every other item.
bool NearPlaneInside(const DrawItem& item, const Vector3& center, float radius, const Vector3& eye,
                     float reach) {
    if (SqrMagnitude(eye - center) > (radius + reach) * (radius + reach))
        return false;
    const float scale = MinScale(item.model);
    if (!(scale > 1e-6f))
        return false;
    const Bounds& b = item.mesh->GetBounds();
    const Vector3 local = Vector3(glm::inverse(item.model) * Vector4(eye, 1));
    const Vector3 grow(reach / scale);
    return glm::all(glm::greaterThanEqual(local, b.min - grow)) &&
           glm::all(glm::lessThanEqual(local, b.max + grow));
}

bool DrawsBefore(const OpaqueOrder& a, const OpaqueOrder& b) {
    if (a.ground != b.ground)
        return !a.ground;
    if (a.ground && a.top != b.top)
        return a.top > b.top;
    return a.nearest < b.nearest;
}

}  // namespace

bool IsGroundBelow(const DrawItem& item, float eyeHeight, float& top) {
    const Bounds& b = item.mesh->GetBounds();
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int k = 0; k < 8; ++k) {
        const Vector3 corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y,
                             (k & 4) ? b.max.z : b.min.z);
        const Vector3 w = Vector3(item.model * Vector4(corner, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    top = hi.y;
    const float wide = std::max(hi.x - lo.x, hi.z - lo.z);
    return hi.y < eyeHeight && (hi.y - lo.y) * kGroundFlatness <= wide;
}

namespace {

void EmitBatches(std::vector<Candidate>& list, bool byMaterial, FrameBatches& out,
                 std::vector<DrawBatch>& batches) {
    for (const Candidate& c : list) {
        const bool extend =
            !batches.empty() && batches.back().mesh == c.item->mesh &&
            (!byMaterial || batches.back().material == c.material) &&
            batches.back().firstInstance + batches.back().instanceCount == out.instances.size();
        if (!extend) {
            DrawBatch b;
            b.mesh = c.item->mesh;
            b.material = c.material;
            b.firstInstance = static_cast<std::uint32_t>(out.instances.size());
            batches.push_back(b);
        }
        out.instances.push_back({c.item->model, ToVec4(c.item->tint)});
        ++batches.back().instanceCount;
    }
}

}  // namespace

void FrameBatches::Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    settledCasters.clear();
    settledKey = 0;
    pointLights.clear();
    shadow = {};
    visibleItems = culledItems = hiddenAroundEye = shadowItems = settledShadowItems = 0;
    triangles = shadowTriangles = settledShadowTriangles = 0;
}

const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

ShadowSetup FitShadow(const CameraView& camera, float aspect, const DirectionalLight& sun,
                      float distance, int mapSize, float keepMargin, const ShadowSetup* previous) {
    ShadowSetup s;
    distance = std::max(1.0f, distance);
    aspect = std::max(0.1f, aspect);
    const Vector3 fwd = camera.Forward(), right = camera.Right(), up = camera.Up();
    // The corners of the view slice from the near plane to `distance`.
    const float nearD = std::clamp(camera.nearClip, 0.0f, distance * 0.5f);
    const float slope =
        std::tan(Mathf::Clamp(camera.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const float d = (i & 4) ? distance : nearD;
        const float hh = camera.orthographic ? camera.orthographicSize : d * slope;
        const float hw = hh * aspect;
        corners[i] =
            camera.position + fwd * d + right * ((i & 1) ? hw : -hw) + up * ((i & 2) ? hh : -hh);
    }
    // The slice's bounding sphere bounds the box below: the light box never grows past it.
    Vector3 lo = corners[0], hi = corners[0];
    for (const Vector3& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    s.center = (lo + hi) * 0.5f;
    s.radius = 0;
    for (const Vector3& c : corners)
        s.radius = std::max(s.radius, glm::length(c - s.center));

    Vector3 dir = Normalized(sun.direction);
    if (SqrMagnitude(dir) < 0.5f)
        dir = {0, -1, 0};
    const Vector3 lightUp = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 lightView = glm::lookAt(Vector3(0), dir, lightUp);
    // The slice's box as the sun sees it: the map covers what the camera sees, not a sphere
    // around it. Its half sizes move in steps of a sixteenth of the sphere, so turning the
    // camera changes the texel size only now and then (each change is a small jump of the
    // shadow edges, not a shimmer every frame).
    Vector3 llo(std::numeric_limits<float>::max()), lhi(-std::numeric_limits<float>::max());
    for (const Vector3& c : corners) {
        const Vector3 l = Vector3(lightView * Vector4(c, 1));
        llo = glm::min(llo, l);
        lhi = glm::max(lhi, l);
    }
    const float margin = std::max(0.0f, keepMargin) * s.radius;
    const float step = std::max(0.01f, s.radius / 16.0f);
    auto quantized = [&](float half) {
        return std::min(s.radius + margin, std::ceil((half + margin) / step) * step);
    };
    const float halfX = quantized((lhi.x - llo.x) * 0.5f);
    const float halfY = quantized((lhi.y - llo.y) * 0.5f);

    if (previous && previous->enabled && margin > 0 && previous->mapSize == mapSize &&
        previous->distance == distance && glm::dot(previous->sunDirection, dir) > 0.99999f) {
        const Vector3 plo = previous->coverLo, phi = previous->coverHi;
        const bool inside =
            glm::all(glm::greaterThanEqual(llo, plo)) && glm::all(glm::lessThanEqual(lhi, phi));
        // A map fitted to a wider view (before the camera turned to look along the sun)
        // would stay coarser than needed: at most a margin wider than a fresh fit.
        const bool fine = (phi.x - plo.x) * 0.5f <= halfX + margin + step &&
                          (phi.y - plo.y) * 0.5f <= halfY + margin + step;
        if (inside && fine) {
            ShadowSetup k = *previous;
            k.center = s.center;
            k.radius = s.radius;
            k.kept = true;
            return k;
        }
    }

    // Snapped to texels so the shadows do not swim as the camera moves; a texel of margin on
    // each side takes up the snap.
    const float map = static_cast<float>(std::max(16, mapSize) - 2);
    const float texelX = 2.0f * halfX / map, texelY = 2.0f * halfY / map;
    const float cx = std::floor((llo.x + lhi.x) * 0.5f / texelX) * texelX;
    const float cy = std::floor((llo.y + lhi.y) * 0.5f / texelY) * texelY;
    // Casters up to this far towards the sun still throw shadows into the region; the far
    // plane keeps a little room so the slice's farthest point is inside, not on it.
    const float reach = std::max(50.0f, s.radius);
    const float zPad = std::max(0.5f, s.radius * 0.01f);
    const float zLo = llo.z - margin, zHi = lhi.z + margin;
    const Matrix4 proj = glm::ortho(cx - halfX - texelX, cx + halfX + texelX, cy - halfY - texelY,
                                    cy + halfY + texelY, -zHi - reach, -zLo + zPad);
    s.lightViewProjection = proj * lightView;
    s.coverLo = {cx - halfX - texelX, cy - halfY - texelY, zLo};
    s.coverHi = {cx + halfX + texelX, cy + halfY + texelY, zHi};
    s.sunDirection = dir;
    s.distance = distance;
    s.mapSize = mapSize;
    s.enabled = true;
    return s;
}

void BuildFrameBatches(const SceneView& view, const QualitySettings& quality, float aspect,
                       FrameBatches& out) {
    out.Clear();
    const CameraView& cam = view.camera;
    out.drawDistanceScale = quality.drawDistanceScale;
    CameraView scaled = cam;
    scaled.farClip = std::max(cam.nearClip + 0.01f, cam.farClip * quality.drawDistanceScale);
    out.view = cam.ViewMatrix();
    out.projection = scaled.ProjectionMatrix(aspect);
    const Frustum frustum = Frustum::FromMatrix(out.projection * out.view);
    const Vector3 fwd = cam.Forward();
    const float nearReach = NearPlaneReach(cam, aspect);

    const bool shadows =
        quality.shadows && view.hasSun && view.sun.castShadows && view.sun.shadowStrength > 0;
    const bool keepMap = shadows && quality.shadowKeepMargin > 0;
    if (shadows) {
        out.shadow =
            FitShadow(cam, aspect, view.sun, std::min(quality.shadowDistance, scaled.farClip),
                      quality.shadowMapSize, keepMap ? quality.shadowKeepMargin : 0.0f,
                      keepMap ? &out.keptShadow : nullptr);
    }
    out.keptShadow = keepMap ? out.shadow : ShadowSetup{};

    // Casters must lie inside the light's box: above (towards the sun) or within the
    // shadowed region; anything else cannot darken what the camera sees.
    const Frustum shadowBox =
        shadows ? Frustum::FromMatrix(out.shadow.lightViewProjection) : Frustum{};
    // Working lists kept from frame to frame: they grow once instead of every frame.
    thread_local std::vector<Candidate> opaque, transparent, casters, settled;
    opaque.clear();
    transparent.clear();
    casters.clear();
    settled.clear();
    // Order-free, so the same settled casters give the same key however they are listed.
    std::uint64_t settledSum = 0;
    opaque.reserve(view.items.size());
    for (const DrawItem& item : view.items) {
        if (!item.mesh || item.mesh->TriangleCount() == 0)
            continue;
        const Material* mat = item.material ? item.material : &DefaultMaterial();
        const Bounds& b = item.mesh->GetBounds();
        const Vector3 center = Vector3(item.model * Vector4(b.Center(), 1));
        const float radius = b.Radius() * MaxScale(item.model);
        const bool layerOn = item.layer < 0 || item.layer >= 32 ||
                             (cam.cullingMask >> static_cast<unsigned>(item.layer)) & 1u;
        Candidate c{&item, mat, center, radius, glm::dot(center - cam.position, fwd)};
        if (shadows && layerOn && item.castShadows && mat->castShadows &&
            mat->blend == BlendMode::Opaque && shadowBox.IntersectsSphere(center, radius)) {
            out.shadowTriangles += item.mesh->TriangleCount();
            if (keepMap && item.stillFrames >= kShadowSettleFrames) {
                settled.push_back(c);
                settledSum += CasterHash(item);
                out.settledShadowTriangles += item.mesh->TriangleCount();
            } else {
                casters.push_back(c);
            }
        }
        const float cull = cam.CullDistance(item.layer) * quality.drawDistanceScale;
        if (!layerOn || glm::length(center - cam.position) - radius > cull ||
            !frustum.IntersectsSphere(center, radius)) {
            ++out.culledItems;
            continue;
        }
        if (item.hideWhenEyeInside &&
            NearPlaneInside(item, center, radius, cam.position, nearReach)) {
            ++out.culledItems;
            ++out.hiddenAroundEye;
            continue;
        }
        ++out.visibleItems;
        out.triangles += item.mesh->TriangleCount();
        (mat->blend == BlendMode::Opaque ? opaque : transparent).push_back(c);
    }

    std::sort(opaque.begin(), opaque.end(), [](const Candidate& a, const Candidate& b) {
        if (a.material != b.material)
            return a.material < b.material;
        if (a.item->mesh != b.item->mesh)
            return a.item->mesh < b.item->mesh;
        return a.depth < b.depth;
    });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Candidate& a, const Candidate& b) { return a.depth > b.depth; });
    std::sort(casters.begin(), casters.end(),
              [](const Candidate& a, const Candidate& b) { return a.item->mesh < b.item->mesh; });
    EmitBatches(opaque, true, out, out.opaque);
    // Nearest batches first: what they cover fails the depth test before it is shaded, and
    // on a software rasteriser shading is most of the frame. Ground the camera looks down on
    // (a flat batch below it: the land, streets, a lawn) hides nothing that stands on it, yet
    // its bounds come nearest of all: it goes after the rest, upper layers first (a street
    // over the land under it).
    {
        thread_local std::vector<OpaqueOrder> order;
        order.clear();
        order.reserve(out.opaque.size());
        std::size_t next = 0;
        for (const DrawBatch& b : out.opaque) {
            OpaqueOrder o{0, std::numeric_limits<float>::max(), true, b};
            for (std::uint32_t i = 0; i < b.instanceCount; ++i, ++next) {
                const Candidate& c = opaque[next];
                o.nearest = std::min(o.nearest, c.depth - c.radius);
                float top = 0;
                o.ground = o.ground && IsGroundBelow(*c.item, cam.position.y, top);
                o.top = i == 0 ? top : std::max(o.top, top);
            }
            order.push_back(o);
        }
        std::stable_sort(order.begin(), order.end(), DrawsBefore);
        for (std::size_t i = 0; i < order.size(); ++i)
            out.opaque[i] = order[i].batch;
    }
    EmitBatches(transparent, true, out, out.transparent);
    EmitBatches(casters, false, out, out.shadowCasters);
    std::sort(settled.begin(), settled.end(),
              [](const Candidate& a, const Candidate& b) { return a.item->mesh < b.item->mesh; });
    EmitBatches(settled, false, out, out.settledCasters);
    out.shadowItems = static_cast<int>(casters.size() + settled.size());
    out.settledShadowItems = static_cast<int>(settled.size());
    if (!settled.empty()) {
        std::uint64_t key = Mix(settledSum ^ Mix(settled.size()));
        key = HashBytes(key, &out.shadow.lightViewProjection, sizeof(Matrix4));
        out.settledKey = Mix(key ^ static_cast<std::uint64_t>(quality.shadowMapSize));
    }

    // Point lights: the ones touching the view, nearest first.
    thread_local std::vector<std::pair<float, const PointLight*>> lights;
    lights.clear();
    for (const PointLight& l : view.pointLights) {
        if (!(l.range > 0) || !(l.intensity > 0))
            continue;
        if (!frustum.IntersectsSphere(l.position, l.range))
            continue;
        lights.emplace_back(glm::length(l.position - cam.position) - l.range, &l);
    }
    std::sort(lights.begin(), lights.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto keep = std::min<std::size_t>(
        lights.size(),
        static_cast<std::size_t>(std::clamp(quality.maxPointLights, 0, kMaxPointLights)));
    for (std::size_t i = 0; i < keep; ++i)
        out.pointLights.push_back(*lights[i].second);
}

}  // namespace Engine::Render
