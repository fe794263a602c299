#include "engine/render/FrameBatches.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Render {
namespace {

float MaxScale(const Matrix4& m) {
    return std::sqrt(
        std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                  glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

struct Candidate {
    const DrawItem* item;
    const Material* material;
    Vector3 center;
    float radius;
    float depth;
};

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
    pointLights.clear();
    shadow = {};
    visibleItems = culledItems = shadowItems = 0;
    triangles = shadowTriangles = 0;
}

const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

ShadowSetup FitShadow(const CameraView& camera, float aspect, const DirectionalLight& sun,
                      float distance, int mapSize) {
    ShadowSetup s;
    distance = std::max(1.0f, distance);
    const Vector3 fwd = camera.Forward();
    // Bounding sphere of the view slice from the camera to `distance`.
    const float hh =
        distance * std::tan(Mathf::Clamp(camera.fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    const float hw = hh * std::max(0.1f, aspect);
    const float side2 = hw * hw + hh * hh;
    float c = (distance * distance + side2) / (2.0f * distance);
    float radius;
    if (camera.orthographic) {
        c = distance * 0.5f;
        const float oh = camera.orthographicSize, ow = oh * std::max(0.1f, aspect);
        radius = std::sqrt(c * c + oh * oh + ow * ow);
    } else if (c > distance) {
        c = distance;
        radius = std::sqrt(side2);
    } else {
        radius = c;
    }
    s.center = camera.position + fwd * c;
    s.radius = radius;

    Vector3 dir = Normalized(sun.direction);
    if (SqrMagnitude(dir) < 0.5f)
        dir = {0, -1, 0};
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 lightView = glm::lookAt(Vector3(0), dir, up);
    Vector3 ls = Vector3(lightView * Vector4(s.center, 1));
    const float texel = 2.0f * radius / static_cast<float>(std::max(16, mapSize));
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    // Casters up to this far towards the sun still throw shadows into the region.
    const float reach = std::max(50.0f, radius);
    const Matrix4 proj = glm::ortho(ls.x - radius, ls.x + radius, ls.y - radius, ls.y + radius,
                                    -ls.z - radius - reach, -ls.z + radius);
    s.lightViewProjection = proj * lightView;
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

    const bool shadows =
        quality.shadows && view.hasSun && view.sun.castShadows && view.sun.shadowStrength > 0;
    if (shadows) {
        out.shadow =
            FitShadow(cam, aspect, view.sun, std::min(quality.shadowDistance, scaled.farClip),
                      quality.shadowMapSize);
    }

    // Casters must lie inside the light's box: above (towards the sun) or within the
    // shadowed region; anything else cannot darken what the camera sees.
    const Frustum shadowBox =
        shadows ? Frustum::FromMatrix(out.shadow.lightViewProjection) : Frustum{};
    std::vector<Candidate> opaque, transparent, casters;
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
            casters.push_back(c);
            out.shadowTriangles += item.mesh->TriangleCount();
        }
        const float cull = cam.CullDistance(item.layer) * quality.drawDistanceScale;
        if (!layerOn || glm::length(center - cam.position) - radius > cull ||
            !frustum.IntersectsSphere(center, radius)) {
            ++out.culledItems;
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
    EmitBatches(transparent, true, out, out.transparent);
    EmitBatches(casters, false, out, out.shadowCasters);
    out.shadowItems = static_cast<int>(casters.size());

    // Point lights: the ones touching the view, nearest first.
    std::vector<std::pair<float, const PointLight*>> lights;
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
