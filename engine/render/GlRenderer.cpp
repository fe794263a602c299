// GL ES 3.0 back end (also runs on a GL 3.3 core context). Renders into its own targets:
// a multisampled colour+depth target when MSAA is on, resolved into a single-sample target
// that also takes the UI and is what ReadPixels and the window present.
#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshWeld.h"
#include "engine/render/MipChain.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/QuadProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowPatches.h"
#include "engine/render/WarmUpFrame.h"
#include "engine/render/Window.h"

namespace Engine::Render {
namespace {

constexpr const char* kGlesHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DShadow;\nprecision mediump sampler2D;\n";
constexpr const char* kCoreHeader = "#version 330 core\n";

GLuint Compile(GLenum type, const char* header, const char* body, const char* name) {
    const GLuint s = glCreateShader(type);
    const char* src[2] = {header, body};
    glShaderSource(s, 2, src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error(std::string("Renderer: shader ") + name + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Program {
    GLuint id = 0;
    std::uint64_t frameStamp = 0;  // the scene draw whose uniforms it holds (lit variants)
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end())
            return it->second;
        const GLint loc = glGetUniformLocation(id, name);
        locations.emplace(name, loc);
        return loc;
    }
};

bool Link(Program& p, const char* header, const char* vs, const char* fs, const char* name) {
    const GLuint v = Compile(GL_VERTEX_SHADER, header, vs, name);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, header, fs, name);
    if (!v || !f) {
        if (v)
            glDeleteShader(v);
        if (f)
            glDeleteShader(f);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glProgramParameteri(p.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        Log::Error(std::string("Renderer: program ") + name + " does not link: " + log);
        return false;
    }
    return true;
}

// Where programs come from: the cache when it holds one this driver takes, else compiled and
// linked (and then stored for the next start).
struct ProgramSource {
    ProgramCache* cache = nullptr;
    int fromCache = 0, compiled = 0;
};

bool Build(ProgramSource& source, Program& p, const char* header, const char* vs, const char* fs,
           const char* name) {
    ProgramCache* cache = source.cache && source.cache->Enabled() ? source.cache : nullptr;
    const std::uint64_t key = cache ? ProgramCache::KeyFor(header, vs, fs) : 0;
    ProgramBinary binary;
    if (cache && cache->Find(key, name, binary) == ProgramCache::Lookup::Hit) {
        p.id = glCreateProgram();
        glProgramBinary(p.id, binary.format, binary.bytes.data(),
                        static_cast<GLsizei>(binary.bytes.size()));
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        while (glGetError() != GL_NO_ERROR) {
        }  // an unknown format is an error of the call, not of the frame
        if (ok) {
            ++source.fromCache;
            return true;
        }
        Log::Warning(std::string("Renderer: the driver refused cached program ") + name +
                     "; compiling it again");
        glDeleteProgram(p.id);
        p.id = 0;
    }
    if (!Link(p, header, vs, fs, name))
        return false;
    ++source.compiled;
    GLint size = 0;
    if (cache)
        glGetProgramiv(p.id, GL_PROGRAM_BINARY_LENGTH, &size);
    if (size > 0) {
        binary.bytes.resize(static_cast<std::size_t>(size));
        GLenum format = 0;
        GLsizei written = 0;
        glGetProgramBinary(p.id, size, &written, &format, binary.bytes.data());
        binary.bytes.resize(static_cast<std::size_t>(std::max(written, 0)));
        binary.format = format;
        cache->Store(key, binary);
    }
    return true;
}

// The lit shader's variants: bit 0 textured, 1 unlit, 2 shadows, 3 four shadow taps, 4 point
// lights, 5 fog, 6 fog by view depth.
constexpr unsigned kLitVariants = 128;

std::string LitHeader(const char* base, unsigned key) {
    std::string header = base;
    header += "#define TEXTURED " + std::to_string(key & 1u) + "\n";
    header += "#define UNLIT " + std::to_string((key >> 1) & 1u) + "\n";
    header += "#define SHADOWS " + std::to_string((key >> 2) & 1u) + "\n";
    header += std::string("#define SHADOW_TAPS ") + ((key & 8u) ? "4" : "1") + "\n";
    header += "#define POINT_LIGHTS " + std::to_string((key >> 4) & 1u) + "\n";
    header += "#define FOG " + std::to_string((key >> 5) & 1u) + "\n";
    header += "#define DEPTH_FOG " + std::to_string((key >> 6) & 1u) + "\n";
    return header;
}

bool HasExtension(std::string_view name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && name == ext)
            return true;
    }
    return false;
}

void SetVec3(GLint loc, const Vector3& v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void SetColor3(GLint loc, const Color& c, float k = 1.0f) {
    glUniform3f(loc, c.r * k, c.g * k, c.b * k);
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;     // indices
    GLsizei vertices = 0;  // welded vertices in the vertex buffer
    GLenum indexType = GL_UNSIGNED_SHORT;
    std::uint32_t version = 0;
    // Set while the mesh's only copy is these buffers (the mesh dropped its own).
    const Mesh* heldFor = nullptr;
};

struct GpuTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
    int width = 0, height = 0;
    // White with only the alpha varying (glyph atlases): stored as one channel, read as
    // white through the swizzle, so the shaders see the same texels at a quarter the memory.
    bool alphaOnly = false;
    // Set while the texture's only copy of its pixels is this one.
    const Texture* heldFor = nullptr;
};

bool IsWhiteWithAlpha(const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() < 4)
        return false;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        if ((rgba[i] & rgba[i + 1] & rgba[i + 2]) != 255)
            return false;
    return true;
}

struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    std::uint32_t color;
};

// A camera-facing or placed quad in the world (billboards and text glyphs).
constexpr int kMinPatchAtlas = 256;  // 128 KB: a handful of cars and walkers

struct WorldQuad {
    float depth;
    const Texture* texture;
    bool additive;
    QuadVertex v[4];
};

class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(Window& window) : window_(window) {}
    ~GlRenderer() override;
    bool Init();

    RendererBackend Backend() const override { return RendererBackend::OpenGL; }
    void BeginFrame(int width, int height) override;
    void DrawScene(const SceneView& view) override;
    void DrawUi(const UiDrawList& list) override;
    void EndFrame() override;
    bool ReadPixels(Image& out) override;
    int MsaaSamples() const override { return samples_; }
    bool PostAntiAliasing() const override { return sceneFbo_ != 0 && fxaaOn_; }
    void Finish() override {
        FinishWarmUp();
        glFinish();
    }
    void StartWarmUp(int width, int height) override;
    void ContinueWarmUp(bool world) override;
    void FinishWarmUp() override;
    bool WarmingUp() const override { return warmThread_.joinable() && !warmDone_; }
    void KeepNextFrame() override { keepFrame_ = true; }
    int SceneWidth() const override { return sceneFbo_ && !fxaaOn_ ? sceneW_ : width_; }
    int SceneHeight() const override { return sceneFbo_ && !fxaaOn_ ? sceneH_ : height_; }

private:
    // The targets and per-frame state of a frame of this size at the current quality.
    void PrepareFrame(int width, int height);
    // Draws the stand-in frames; runs on the warm-up thread.
    void DrawWarmUp(const WarmUpFrame& frame, int width, int height);
    // DrawScene and DrawUi without waiting for the warm-up (which draws through them).
    void DrawView(const SceneView& view);
    void DrawOverlay(const UiDrawList& list);
    void EnsureTargets(int width, int height, int samples, bool fxaa, float scale);
    // The output target, made on the first frame that is not drawn straight to the window.
    void EnsureOutputTarget();
    // A depth texture the sun's view is drawn into and the lit pass samples.
    struct DepthMap {
        GLuint fbo = 0, tex = 0;
    };
    void EnsureDepthMap(DepthMap& map, int size);
    void DestroyDepthMap(DepthMap& map);
    void DestroyTargets();
    void ReleaseDead();
    // Welds the meshes this frame draws that the device lacks, on several threads at once.
    void UploadNewMeshes(const FrameBatches& fb);
    GpuMesh* Upload(const Mesh& mesh, const WeldedMesh* welded = nullptr);
    // Lets the mesh drop its CPU copy now that `g` holds it.
    void HoldCpuCopy(const Mesh& mesh, GpuMesh& g);
    // The triangles of `g` as the mesh had them (normals aside); empty when unreadable.
    std::vector<Vertex> ReadBack(std::uint64_t id);
    void HoldCpuCopy(const Texture& texture, GpuTexture& g);
    // Level 0 of the texture, top row first; empty when unreadable.
    std::vector<std::uint8_t> ReadBackPixels(std::uint64_t id);
    GLuint TextureId(const Texture* texture);
    void BindInstances(std::uint32_t first);
    // Lit draws, each material with the shader variant it needs.
    void DrawLit(const std::vector<DrawBatch>& batches);
    // Flushes once the triangles sent since the last flush reach the quality's piece size.
    void FlushInPieces(std::size_t triangles);
    std::size_t unflushedTriangles_ = 0;
    // Depth only (the pre-pass), faces culled as each material wants.
    void DrawDepth(const std::vector<DrawBatch>& batches);
    Program* LitVariant(const Material& m);
    void SetLitFrameUniforms(Program& p);
    void DrawShadowPass(const FrameBatches& fb);
    // Puts back the kept map's texels that the last moving casters were drawn over.
    void RestoreShadowPatches();
    // Saves the kept map's texels this frame's moving casters may cover; false when they
    // do not fit the atlas (the casters then go over a full copy of the map).
    bool SaveShadowPatches(const FrameBatches& fb);
    void DestroyShadowMaps();
    void DrawSky(const SceneView& view, const FrameBatches& fb);
    void DrawParticles(const SceneView& view, const FrameBatches& fb);
    void DrawWorldQuads(const SceneView& view, const FrameBatches& fb);
    void Resolve();
    void DrawUiList(const UiDrawList& list);
    void ResolveScene();
    // The multisampled scene resolved straight into the window; false (and the output target
    // made) when the window's format does not allow it.
    bool ResolveIntoWindow();
    void BindOutput();
    // Clears all of the bound target: the scene's before the frame's first camera, the
    // output after the resolve.
    void ClearTarget();
    // Where the finished picture goes: the window itself when the frame is presented
    // directly, else the output target.
    GLuint OutputTarget() const;
    // Pass timing: waits for the device and books the time since the last mark to `slot`.
    void Mark(double& slot);
    // Draws the quad probe over its picture: true where a pixel can take its 2x2 quad
    // neighbours' colours from derivatives, so FXAA needs three texel reads, not five.
    bool QuadsShareReads();

    Window& window_;
    std::chrono::steady_clock::time_point mark_{};
    bool gles_ = true;
    int maxSamples_ = 0;
    int samples_ = 0;
    int shadowSize_ = 0;
    Program depth_, sky_, particle_, quad_, ui_, uiSolid_, fxaa_, upscale_;
    // The programs built at set-up, apart from the lit variants.
    struct FixedProgram {
        Program GlRenderer::*program;
        const char* vertex;
        const char* fragment;
        const char* name;
    };
    static std::span<const FixedProgram> FixedPrograms();
    // The cache key of every program this build may link, with either shader header.
    static std::unordered_set<std::uint64_t> ProgramKeys();
    // Clears the program cache of entries no longer used, off the frame thread.
    std::thread pruneThread_;
    // Lit shader variants by feature bits (see LitVariant); compiled on first use.
    std::unordered_map<unsigned, Program> lit_;
    std::unique_ptr<ProgramCache> programCache_;  // none when the driver keeps no binaries
    ProgramSource programs_;
    const char* header_ = nullptr;
    // The header of the FXAA's stages and its probe (FXAA_INTERP defined: Shaders::FxaaHeader).
    std::string fxaaHeader_;
    // What every lit variant takes per scene draw.
    struct LitFrame {
        std::uint64_t stamp = 0;
        Matrix4 viewProj{1}, lightViewProj{1};
        bool shadows = false;
        bool taps4 = false;
        float shadowStrength = 0, shadowTexel = 0;
        Vector3 cameraPos{0}, sunDir{0, -1, 0}, sunColor{0}, ambientSky{0}, ambientGround{0};
        int pointCount = 0;
        Vector4 pointPos[kMaxPointLights];
        Vector3 pointColor[kMaxPointLights];
        Vector3 fogColor{0};
        Vector2 fogRange{0};
        bool fog = false;
        bool depthFog = false;  // fog by depth along the view, worked out per vertex
        Vector3 viewForward{0, 0, 1};
    } litFrame_;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint outFbo_ = 0, outColor_ = 0, outDepth_ = 0;
    // The scene drawn apart from the output: the FXAA input, or a smaller picture that the
    // resolve scales up (the render scale) before the UI is drawn at full size.
    GLuint sceneFbo_ = 0, sceneTex_ = 0, sceneDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    float renderScale_ = 1.0f;
    bool fxaaOn_ = false;
    // The settled casters' map is kept while its key holds; the frame's map is a copy of it
    // with the moving casters drawn over (only made when something moves in the light).
    // Moving casters are drawn into the kept map itself where the texels they cover fit the
    // patch atlas (saved there first, put back the next frame); the full copy is made only
    // while they do not, and dropped again once they do.
    DepthMap settledMap_, frameMap_, patchAtlas_;
    int patchAtlasSize_ = 0;
    std::vector<ShadowPatch> patches_;  // drawn over in the kept map, saved in the atlas
    std::vector<TexelRect> patchRects_;
    std::uint64_t settledKey_ = 0;
    GLuint shadowTex_ = 0;  // the map the lit pass samples this frame
    GLuint instanceVbo_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, cornerVbo_ = 0, particleVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint whiteTex_ = 0;
    int targetW_ = 0, targetH_ = 0;
    bool targetsMade_ = false;
    bool resolved_ = false;
    bool clearPending_ = false;
    bool haveFrame_ = false;
    // The scene's own target is copied (scaled or anti-aliased) straight into the window and
    // the UI drawn there: the copy that presents the frame is the one that finishes it.
    bool direct_ = false;
    // A multisampled resolve must not change format: whether the window takes it straight
    // is known after the first try (the output target stands in when it does not).
    bool msaaDirectTried_ = false, msaaDirectOk_ = true;
    bool keepFrame_ = false;  // the next frame stays readable (a screenshot)
    int listener_ = 0;
    std::vector<std::uint64_t> dead_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    FrameBatches batches_;
    std::vector<const Mesh*> freshMeshes_;
    std::vector<const std::vector<Vertex>*> freshVertices_;
    std::vector<ParticleInstance> particleScratch_;
    std::vector<WorldQuad> quadScratch_;
    std::vector<QuadVertex> quadVertices_;
    // The warm-up frame and the thread that holds the context while drawing it.
    std::unique_ptr<WarmUpFrame> warmUp_;
    std::thread warmThread_;
    std::atomic<bool> warmUpWorldOff_{false};  // the scene draws no world: skip its stand-in
    std::atomic<bool> warmDone_{false};        // the thread has drawn and let the context go
};

bool GlRenderer::Init() {
    while (glGetError() != GL_NO_ERROR) {
    }  // errors left by whoever used the context before are not ours
    gles_ = window_.IsGles();
    const char* header = gles_ ? kGlesHeader : kCoreHeader;
    header_ = header;
    using namespace Shaders;
    GLint binaryFormats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &binaryFormats);
    if (binaryFormats > 0) {
        auto text = [](GLenum what) {
            const auto* t = reinterpret_cast<const char*>(glGetString(what));
            return std::string(t ? t : "?");
        };
        programCache_ = std::make_unique<ProgramCache>(
            ProgramCache::DefaultFolder(), text(GL_VENDOR) + " | " + text(GL_RENDERER) + " | " +
                                               text(GL_VERSION) + (gles_ ? " | es" : " | core"));
        programs_.cache = programCache_.get();
    }
    Material plain;
    if (!LitVariant(plain))
        return false;
    for (const FixedProgram& f : FixedPrograms())
        if (!Build(programs_, this->*f.program, header, f.vertex, f.fragment, f.name))
            return false;
    if (programCache_)
        pruneThread_ = std::thread([cache = programCache_.get()] { cache->Prune(ProgramKeys()); });
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);
    fxaaHeader_ = Shaders::FxaaHeader(
        header, gles_, !gles_ || HasExtension("GL_NV_shader_noperspective_interpolation"));
    const bool quadReads = QuadsShareReads();
    if (quadReads
            ? !Build(programs_, fxaa_, fxaaHeader_.c_str(), kFxaaVertex, kFxaaFragment, "fxaa")
            : !Build(programs_, fxaa_, header, kSkyVertex, kFxaaFiveReadFragment, "fxaa"))
        return false;
    if (!quadReads)
        Log::Info("Renderer: derivatives are shared across quads here; FXAA reads five texels");
    Log::Info("Renderer: " + std::to_string(programs_.fromCache) + " programs from the cache, " +
              std::to_string(programs_.compiled) + " compiled" +
              (programs_.cache && programs_.cache->Enabled() ? "" : " (no program cache)"));

    // Particles: a static unit quad plus per-instance data.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &cornerVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(i * 16)));
        glVertexAttribDivisor(1 + i, 1);
    }

    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const auto qs = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, qs, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, qs, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, qs, reinterpret_cast<const void*>(20));

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const auto us = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<const void*>(16));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    listener_ = Resource::AddReleaseListener([this](std::uint64_t id) { dead_.push_back(id); });
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("Renderer: ") + (version ? version : "?") + " on " +
              (renderer ? renderer : "?"));
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        Log::Error("Renderer: GL error " + std::to_string(err) + " while setting up");
    return err == GL_NO_ERROR;
}

std::span<const GlRenderer::FixedProgram> GlRenderer::FixedPrograms() {
    using namespace Shaders;
    static const FixedProgram kPrograms[] = {
        {&GlRenderer::depth_, kDepthVertex, kDepthFragment, "depth"},
        {&GlRenderer::sky_, kSkyRayVertex, kSkyFragment, "sky"},
        {&GlRenderer::particle_, kParticleVertex, kParticleFragment, "particle"},
        {&GlRenderer::quad_, kQuadVertex, kQuadFragment, "quad"},
        {&GlRenderer::ui_, kUiVertex, kUiFragment, "ui"},
        {&GlRenderer::uiSolid_, kUiVertex, kUiSolidFragment, "ui solid"},
        {&GlRenderer::upscale_, kSkyVertex, kUpscaleFragment, "upscale"},
    };
    return kPrograms;
}

std::unordered_set<std::uint64_t> GlRenderer::ProgramKeys() {
    std::unordered_set<std::uint64_t> keys;
    for (const char* header : {kGlesHeader, kCoreHeader}) {
        for (const FixedProgram& f : FixedPrograms())
            keys.insert(ProgramCache::KeyFor(header, f.vertex, f.fragment));
        // Built after the quad probe decides between them, and the probe itself.
        keys.insert(
            ProgramCache::KeyFor(header, Shaders::kSkyVertex, Shaders::kFxaaFiveReadFragment));
        for (const bool noperspective : {true, false}) {
            const std::string fxaa =
                Shaders::FxaaHeader(header, header == kGlesHeader, noperspective);
            for (const char* fragment : {Shaders::kFxaaFragment, Shaders::kQuadProbeFragment})
                keys.insert(ProgramCache::KeyFor(fxaa.c_str(), Shaders::kFxaaVertex, fragment));
        }
        for (unsigned key = 0; key < kLitVariants; ++key)
            keys.insert(ProgramCache::KeyFor(LitHeader(header, key), Shaders::kLitVertex,
                                             Shaders::kLitFragment));
    }
    return keys;
}

GlRenderer::~GlRenderer() {
    if (pruneThread_.joinable())
        pruneThread_.join();
    FinishWarmUp();
    window_.MakeCurrent();
    // Meshes that outlive this context get their CPU copies back while the buffers still
    // exist, so a later context can upload them again. Meshes already gone are skipped.
    for (std::uint64_t id : dead_) {
        if (auto it = meshes_.find(id); it != meshes_.end())
            it->second.heldFor = nullptr;
        if (auto it = textures_.find(id); it != textures_.end())
            it->second.heldFor = nullptr;
    }
    for (auto& [id, m] : meshes_)
        if (const Mesh* mesh = std::exchange(m.heldFor, nullptr))
            mesh->RestoreCpuCopy();
    for (auto& [id, t] : textures_)
        if (const Texture* texture = std::exchange(t.heldFor, nullptr))
            texture->RestoreCpuCopy();
    if (listener_)
        Resource::RemoveReleaseListener(listener_);
    DestroyTargets();
    DestroyShadowMaps();
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    const GLuint buffers[] = {instanceVbo_, cornerVbo_, particleVbo_, quadVbo_, uiVbo_};
    glDeleteBuffers(5, buffers);
    const GLuint vaos[] = {emptyVao_, particleVao_, quadVao_, uiVao_};
    glDeleteVertexArrays(4, vaos);
    glDeleteTextures(1, &whiteTex_);
    for (const FixedProgram& f : FixedPrograms())
        if (const GLuint id = (this->*f.program).id)
            glDeleteProgram(id);
    for (auto& [key, p] : lit_)
        if (p.id)
            glDeleteProgram(p.id);
}

void GlRenderer::DestroyTargets() {
    if (msaaFbo_)
        glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_)
        glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_)
        glDeleteRenderbuffers(1, &msaaDepth_);
    if (outFbo_)
        glDeleteFramebuffers(1, &outFbo_);
    if (outColor_)
        glDeleteRenderbuffers(1, &outColor_);
    if (outDepth_)
        glDeleteRenderbuffers(1, &outDepth_);
    if (sceneFbo_)
        glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneTex_)
        glDeleteTextures(1, &sceneTex_);
    if (sceneDepth_)
        glDeleteRenderbuffers(1, &sceneDepth_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = outFbo_ = outColor_ = outDepth_ = 0;
    sceneFbo_ = sceneTex_ = sceneDepth_ = 0;
    sceneW_ = sceneH_ = 0;
    targetW_ = targetH_ = 0;
    targetsMade_ = false;
}

bool GlRenderer::QuadsShareReads() {
    Program probe;
    if (!Build(programs_, probe, fxaaHeader_.c_str(), Shaders::kFxaaVertex,
               Shaders::kQuadProbeFragment, "quad probe"))
        return false;
    const int n = QuadProbe::kSize;
    const std::vector<std::uint8_t> picture = QuadProbe::Picture();
    GLuint texture = 0, target = 0, fbo = 0;
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &target);
    glBindRenderbuffer(GL_RENDERBUFFER, target);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, n, n);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
    std::vector<std::uint8_t> drawn;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, n, n);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glUseProgram(probe.id);
        glUniform1i(probe["uScene"], 0);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        drawn.resize(picture.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, n, n, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &target);
    glDeleteTextures(1, &texture);
    glUseProgram(0);
    glDeleteProgram(probe.id);
    return QuadProbe::NeighboursFound(drawn);
}

void GlRenderer::EnsureTargets(int w, int h, int samples, bool fxaa, float scale) {
    if (w == targetW_ && h == targetH_ && samples == samples_ && fxaa == fxaaOn_ &&
        scale == renderScale_ && targetsMade_)
        return;
    DestroyTargets();
    targetsMade_ = true;
    targetW_ = w;
    targetH_ = h;
    samples_ = samples;
    fxaaOn_ = fxaa;
    renderScale_ = scale;
    auto renderbuffer = [&](GLenum format, int n) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (n > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        return rb;
    };
    if (samples > 1) {
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        msaaColor_ = renderbuffer(GL_RGBA8, samples);
        msaaDepth_ = renderbuffer(GL_DEPTH_COMPONENT24, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Renderer: multisampled target incomplete; anti-aliasing off");
            glDeleteFramebuffers(1, &msaaFbo_);
            glDeleteRenderbuffers(1, &msaaColor_);
            glDeleteRenderbuffers(1, &msaaDepth_);
            msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
            samples_ = 0;
        }
    }
    if ((fxaa || scale < 1.0f) && !msaaFbo_) {
        // FXAA reads the picture texel for texel, so it only runs on a full-size one.
        sceneW_ =
            fxaa ? w : std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
        sceneH_ =
            fxaa ? h : std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
        const int sw = sceneW_, sh = sceneH_;
        auto sceneRenderbuffer = [&](GLenum format) {
            GLuint rb = 0;
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            glRenderbufferStorage(GL_RENDERBUFFER, format, sw, sh);
            return rb;
        };
        glGenTextures(1, &sceneTex_);
        glBindTexture(GL_TEXTURE_2D, sceneTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // FXAA reads whole texels; the render scale's stretch filters.
        const GLint filter = fxaa ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        sceneDepth_ = sceneRenderbuffer(GL_DEPTH_COMPONENT24);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Renderer: anti-aliasing target incomplete; anti-aliasing off");
            glDeleteFramebuffers(1, &sceneFbo_);
            glDeleteTextures(1, &sceneTex_);
            glDeleteRenderbuffers(1, &sceneDepth_);
            sceneFbo_ = sceneTex_ = sceneDepth_ = 0;
            sceneW_ = sceneH_ = 0;
        }
    }
}

void GlRenderer::EnsureOutputTarget() {
    if (outFbo_)
        return;
    const int w = targetW_, h = targetH_;
    glGenFramebuffers(1, &outFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, outFbo_);
    glGenRenderbuffers(1, &outColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, outColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, outColor_);
    // The output takes only the UI when the scene is drawn elsewhere: no depth buffer then.
    if (!msaaFbo_ && !sceneFbo_) {
        glGenRenderbuffers(1, &outDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, outDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, outDepth_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: output target incomplete");
}

void GlRenderer::DestroyDepthMap(DepthMap& map) {
    if (map.fbo)
        glDeleteFramebuffers(1, &map.fbo);
    if (map.tex)
        glDeleteTextures(1, &map.tex);
    map = {};
}

void GlRenderer::DestroyShadowMaps() {
    DestroyDepthMap(settledMap_);
    DestroyDepthMap(frameMap_);
    DestroyDepthMap(patchAtlas_);
    patchAtlasSize_ = 0;
    patches_.clear();
    settledKey_ = 0;
}

void GlRenderer::EnsureDepthMap(DepthMap& map, int size) {
    if (map.fbo)
        return;
    glGenTextures(1, &map.tex);
    glBindTexture(GL_TEXTURE_2D, map.tex);
    // 16 bits hold the light's depth far finer than the shadow bias (0.0008 of the range), at
    // half the memory and fill of a 24-bit map: 8 MB saved at Medium, 32 MB at High.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.tex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: shadow map target incomplete");
}

void GlRenderer::ReleaseDead() {
    for (std::uint64_t id : dead_) {
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes_.erase(it);
        }
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second.id);
            textures_.erase(it);
        }
    }
    dead_.clear();
}

void GlRenderer::UploadNewMeshes(const FrameBatches& fb) {
    freshMeshes_.clear();
    freshVertices_.clear();
    for (const auto* list : {&fb.shadowCasters, &fb.opaque, &fb.transparent})
        for (const DrawBatch& b : *list) {
            const auto it = meshes_.find(b.mesh->Id());
            if (it != meshes_.end() && it->second.vao && it->second.version == b.mesh->Version())
                continue;
            if (std::find(freshMeshes_.begin(), freshMeshes_.end(), b.mesh) == freshMeshes_.end())
                freshMeshes_.push_back(b.mesh);
        }
    // A few new meshes are welded as they are drawn; only a crowd is worth the threads.
    if (freshMeshes_.size() < 8)
        return;
    // Copies held by another context are read back here, on this thread, before the workers
    // weld them; that makes the other context current for a moment.
    bool readBack = false;
    for (const Mesh* m : freshMeshes_) {
        readBack = readBack || !m->HasCpuCopy();
        freshVertices_.push_back(&m->Vertices());
    }
    if (readBack)
        window_.MakeCurrent();
    const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u);
    const std::vector<WeldedMesh> welded = WeldAll(freshVertices_, threads);
    for (std::size_t i = 0; i < freshMeshes_.size(); ++i)
        Upload(*freshMeshes_[i], &welded[i]);
}

GpuMesh* GlRenderer::Upload(const Mesh& mesh, const WeldedMesh* welded) {
    GpuMesh& g = meshes_[mesh.Id()];
    if (g.vao && g.version == mesh.Version()) {
        if (!g.heldFor && mesh.HasCpuCopy())
            HoldCpuCopy(mesh, g);  // read back since (or kept then): drop it again
        return &g;
    }
    if (g.heldFor) {
        // Changed geometry comes with its own copy; the old buffers are not its copy any more.
        g.heldFor = nullptr;
    }
    // The copy may live in another context's buffers; reading it back makes that current.
    const bool copyElsewhere = !mesh.HasCpuCopy();
    if (copyElsewhere) {
        mesh.RestoreCpuCopy();
        window_.MakeCurrent();
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        const auto s = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, s,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, faceNormal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, s,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, s,
                              reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
        for (GLuint i = 4; i <= 8; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
    }
    WeldedMesh weldedHere;
    if (!welded) {
        weldedHere = WeldVertices(mesh.Vertices());
        welded = &weldedHere;
    }
    const WeldedMesh& w = *welded;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(w.vertices.size() * sizeof(GpuVertex)),
                 w.vertices.data(), GL_STATIC_DRAW);
    if (w.indices32.empty()) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(w.indices16.size() * sizeof(std::uint16_t)),
                     w.indices16.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(w.indices32.size() * sizeof(std::uint32_t)),
                     w.indices32.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
    }
    g.count = static_cast<GLsizei>(w.IndexCount());
    g.vertices = static_cast<GLsizei>(w.vertices.size());
    g.version = mesh.Version();
    HoldCpuCopy(mesh, g);
    return &g;
}

void GlRenderer::HoldCpuCopy(const Mesh& mesh, GpuMesh& g) {
    const std::uint64_t id = mesh.Id();
    if (mesh.ReleaseCpuCopy([this, id] { return ReadBack(id); }))
        g.heldFor = &mesh;
}

std::vector<Vertex> GlRenderer::ReadBack(std::uint64_t id) {
    // A scene built behind a warm-up may ask for a copy: the context must come back first.
    FinishWarmUp();
    std::vector<Vertex> out;
    auto it = meshes_.find(id);
    if (it == meshes_.end() || !it->second.vao)
        return out;
    GpuMesh& g = it->second;
    g.heldFor = nullptr;  // the mesh has its copy again
    window_.MakeCurrent();
    // The element buffer binding belongs to the vertex array: bind the mesh's own.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const auto vertexBytes =
        static_cast<GLsizeiptr>(g.vertices) * static_cast<GLsizeiptr>(sizeof(GpuVertex));
    const bool small = g.indexType == GL_UNSIGNED_SHORT;
    const auto indexBytes = static_cast<GLsizeiptr>(g.count) * (small ? 2 : 4);
    const void* vdata = vertexBytes > 0
                            ? glMapBufferRange(GL_ARRAY_BUFFER, 0, vertexBytes, GL_MAP_READ_BIT)
                            : nullptr;
    const void* idata = vdata && indexBytes > 0 ? glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0,
                                                                   indexBytes, GL_MAP_READ_BIT)
                                                : nullptr;
    if (vdata && idata) {
        const auto* verts = static_cast<const GpuVertex*>(vdata);
        out.resize(static_cast<std::size_t>(g.count));
        for (std::size_t i = 0; i < out.size(); ++i) {
            std::uint32_t k = 0;
            if (small) {
                std::uint16_t k16 = 0;
                std::memcpy(&k16, static_cast<const std::uint8_t*>(idata) + i * 2, 2);
                k = k16;
            } else {
                std::memcpy(&k, static_cast<const std::uint8_t*>(idata) + i * 4, 4);
            }
            if (k >= static_cast<std::uint32_t>(g.vertices)) {
                out.clear();
                break;
            }
            out[i].position = verts[k].position;
            out[i].color = verts[k].color;
            out[i].uv = verts[k].uv;
        }
    }
    if (idata)
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    if (vdata)
        glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindVertexArray(0);
    if (out.empty())
        Log::Error("Renderer: a mesh's buffers could not be read back");
    return out;
}

GLuint GlRenderer::TextureId(const Texture* t) {
    if (!t)
        return whiteTex_;
    GpuTexture& g = textures_[t->Id()];
    if (g.id && g.version == t->Version()) {
        if (!g.heldFor && t->HasCpuCopy())
            HoldCpuCopy(*t, g);
        return g.id;
    }
    g.heldFor = nullptr;
    if (!t->HasCpuCopy()) {
        // Held by another context: reading it back makes that one current.
        t->RestoreCpuCopy();
        window_.MakeCurrent();
    }
    if (!g.id)
        glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t>& px = t->Pixels();
    g.alphaOnly = IsWhiteWithAlpha(px);
    if (g.alphaOnly) {
        std::vector<std::uint8_t> alpha(px.size() / 4);
        for (std::size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = px[i * 4 + 3];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t->Width(), t->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     alpha.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, px.data());
    }
    const GLint swizzle[4] = {g.alphaOnly ? GL_ONE : GL_RED, g.alphaOnly ? GL_ONE : GL_GREEN,
                              g.alphaOnly ? GL_ONE : GL_BLUE, g.alphaOnly ? GL_RED : GL_ALPHA};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    const bool linear = t->Filter() == TextureFilter::Linear;
    if (t->Mipmaps()) {
        // Made here rather than by glGenerateMipmap, which a software driver runs as a draw
        // per level with shaders it first has to compile (over 100 ms for the first texture).
        GLint level = 1;
        for (const MipLevel& m : BuildMipChain(t->Width(), t->Height(), px)) {
            if (g.alphaOnly) {
                // Every level in the base level's one channel, or the texture is incomplete.
                std::vector<std::uint8_t> alpha(m.rgba.size() / 4);
                for (std::size_t i = 0; i < alpha.size(); ++i)
                    alpha[i] = m.rgba[i * 4 + 3];
                glTexImage2D(GL_TEXTURE_2D, level++, GL_R8, m.width, m.height, 0, GL_RED,
                             GL_UNSIGNED_BYTE, alpha.data());
            } else {
                glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, m.rgba.data());
            }
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t->Mipmaps() ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                 : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t->Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->Version();
    g.width = t->Width();
    g.height = t->Height();
    HoldCpuCopy(*t, g);
    return g.id;
}

void GlRenderer::HoldCpuCopy(const Texture& texture, GpuTexture& g) {
    const std::uint64_t id = texture.Id();
    if (texture.ReleaseCpuCopy([this, id] { return ReadBackPixels(id); }))
        g.heldFor = &texture;
}

std::vector<std::uint8_t> GlRenderer::ReadBackPixels(std::uint64_t id) {
    FinishWarmUp();
    std::vector<std::uint8_t> out;
    auto it = textures_.find(id);
    if (it == textures_.end() || !it->second.id)
        return out;
    GpuTexture& g = it->second;
    g.heldFor = nullptr;
    window_.MakeCurrent();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        out.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Uploaded top row first, so the first row read is the top one as well. A one-channel
        // texture reads as (alpha, 0, 0, 1): the swizzle applies to sampling only.
        glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        if (glGetError() != GL_NO_ERROR)
            out.clear();
        if (g.alphaOnly)
            for (std::size_t i = 0; i < out.size(); i += 4) {
                out[i + 3] = out[i];
                out[i] = out[i + 1] = out[i + 2] = 255;
            }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glDeleteFramebuffers(1, &fbo);
    if (out.empty())
        Log::Error("Renderer: a texture could not be read back");
    return out;
}

void GlRenderer::BindInstances(std::uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::uintptr_t base = static_cast<std::uintptr_t>(first) * sizeof(InstanceData);
    for (GLuint i = 0; i < 5; ++i) {
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 16));
    }
}

void GlRenderer::Mark(double& slot) {
    if (!passTiming_)
        return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    slot += std::chrono::duration<double, std::milli>(now - mark_).count();
    mark_ = now;
}

void GlRenderer::StartWarmUp(int width, int height) {
    if (warmThread_.joinable())
        return;
    warmUp_ = WarmUpFrame::Make(width, height);
    warmDone_ = false;
    // The context goes to the thread; this one touches no GL until FinishWarmUp.
    Window::ReleaseCurrent();
    warmThread_ = std::thread([this, width, height] {
        window_.MakeCurrent();
        DrawWarmUp(*warmUp_, width, height);
        Window::ReleaseCurrent();
        warmDone_ = true;
    });
}

void GlRenderer::ContinueWarmUp(bool world) {
    if (warmThread_.joinable() && !world)
        warmUpWorldOff_ = true;
}

void GlRenderer::FinishWarmUp() {
    // The warm-up's own draws never wait for themselves (a copy read back on that thread).
    if (!warmThread_.joinable() || warmThread_.get_id() == std::this_thread::get_id())
        return;
    warmThread_.join();
    warmUpWorldOff_ = false;
    window_.MakeCurrent();
    warmUp_.reset();  // its meshes and textures go with the next frame's releases
}

void GlRenderer::DrawWarmUp(const WarmUpFrame& frame, int width, int height) {
    // The UI over a cleared output first (what every scene draws), then the world, unless
    // the scene turned out to draw none meanwhile.
    PrepareFrame(width, height);
    DrawOverlay(frame.ui);
    glFlush();
    if (!warmUpWorldOff_) {
        PrepareFrame(width, height);
        DrawView(frame.view);
        DrawOverlay(frame.ui);
    }
    // The driver compiles inside the draw calls, so nothing waits for the stand-in's pixels:
    // the rasterizer threads finish them while the frame thread goes on.
    glFlush();
    // Nothing of the stand-in carries over: no kept shadow map, no readable frame.
    batches_ = FrameBatches{};
    settledKey_ = 0;
    shadowTex_ = 0;
    haveFrame_ = false;
    stats_ = {};
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        Log::Warning("Renderer: GL error " + std::to_string(err) + " in the warm-up frame");
}

void GlRenderer::BeginFrame(int width, int height) {
    FinishWarmUp();
    window_.MakeCurrent();
    ReleaseDead();
    PrepareFrame(width, height);
}

void GlRenderer::PrepareFrame(int width, int height) {
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
    stats_ = {};
    if (passTiming_) {
        glFinish();
        mark_ = std::chrono::steady_clock::now();
    }
    const QualitySettings& q = GetQualitySettings(quality_);
    int samples = std::min(q.msaaSamples, maxSamples_);
    if (samples < 2)
        samples = 0;
    // The render scale applies where neither MSAA nor FXAA does; 1 draws at full size.
    const bool fxaa = q.fxaa && samples == 0;
    const float scale = samples == 0 && !fxaa ? q.renderScale : 1.0f;
    EnsureTargets(width_, height_, samples, fxaa, scale >= 0.99f ? 1.0f : scale);
    resolved_ = false;
    direct_ = (sceneFbo_ || (msaaFbo_ && msaaDirectOk_)) && !keepFrame_ && window_.Visible() &&
              window_.FramebufferWidth() == width_ && window_.FramebufferHeight() == height_;
    // A frame drawn straight to the window never touches the output target: a picture's
    // worth of memory saved while every frame goes that way.
    if (!direct_)
        EnsureOutputTarget();
    // The clear waits for the first camera: one that fills the whole target clears it the
    // way it draws anyway, so each pixel is cleared once (a full clear costs a software
    // rasteriser as much as a plain full-screen copy).
    clearPending_ = true;
    Mark(stats_.passMs.clear);
}

void GlRenderer::ClearTarget() {
    BindOutput();
    glDisable(GL_SCISSOR_TEST);  // a clear heeds the scissor, not the viewport
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    clearPending_ = false;
}

GLuint GlRenderer::OutputTarget() const {
    return direct_ ? 0 : outFbo_;
}

void GlRenderer::BindOutput() {
    GLuint target = OutputTarget();
    if (!resolved_)
        target = msaaFbo_ ? msaaFbo_ : (sceneFbo_ ? sceneFbo_ : outFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

Program* GlRenderer::LitVariant(const Material& m) {
    const LitFrame& f = litFrame_;
    const bool lit = !m.unlit;
    const bool shadows = lit && m.receiveShadows && f.shadows;
    const unsigned key = (m.texture ? 1u : 0u) | (lit ? 0u : 2u) | (shadows ? 4u : 0u) |
                         (shadows && f.taps4 ? 8u : 0u) | (lit && f.pointCount > 0 ? 16u : 0u) |
                         (m.fog && f.fog ? 32u : 0u) | (m.fog && f.fog && f.depthFog ? 64u : 0u);
    auto it = lit_.find(key);
    if (it == lit_.end()) {
        const std::string header = LitHeader(header_, key);
        Program p;
        if (!Build(programs_, p, header.c_str(), Shaders::kLitVertex, Shaders::kLitFragment,
                   "lit")) {
            if (p.id)
                glDeleteProgram(p.id);
            p.id = 0;
        }
        it = lit_.emplace(key, std::move(p)).first;
    }
    return it->second.id ? &it->second : nullptr;
}

void GlRenderer::SetLitFrameUniforms(Program& p) {
    const LitFrame& f = litFrame_;
    p.frameStamp = f.stamp;
    glUniformMatrix4fv(p["uViewProj"], 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(p["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    glUniform1i(p["uTexture"], 0);
    glUniform1i(p["uShadowMap"], 1);
    glUniform1f(p["uShadowStrength"], f.shadowStrength);
    glUniform2f(p["uShadowTexel"], f.shadowTexel, f.shadowTexel);
    SetVec3(p["uCameraPos"], f.cameraPos);
    SetVec3(p["uSunDir"], f.sunDir);
    SetVec3(p["uSunColor"], f.sunColor);
    SetVec3(p["uAmbientSky"], f.ambientSky);
    SetVec3(p["uAmbientGround"], f.ambientGround);
    glUniform1i(p["uPointCount"], f.pointCount);
    if (f.pointCount > 0) {
        glUniform4fv(p["uPointPos"], f.pointCount, glm::value_ptr(f.pointPos[0]));
        glUniform3fv(p["uPointColor"], f.pointCount, glm::value_ptr(f.pointColor[0]));
    }
    SetVec3(p["uFogColor"], f.fogColor);
    glUniform2f(p["uFogRange"], f.fogRange.x, f.fogRange.y);
    SetVec3(p["uViewForward"], f.viewForward);
}

void GlRenderer::DrawLit(const std::vector<DrawBatch>& batches) {
    const Material* current = nullptr;
    Program* p = nullptr;
    for (const DrawBatch& b : batches) {
        GpuMesh* g = Upload(*b.mesh);
        if (b.material != current) {
            current = b.material;
            const Material& m = *current;
            Program* next = LitVariant(m);
            if (!next)
                continue;  // logged when it failed to build
            if (next != p) {
                p = next;
                glUseProgram(p->id);
                if (p->frameStamp != litFrame_.stamp)
                    SetLitFrameUniforms(*p);
            }
            glUniform4f((*p)["uMatColor"], m.color.r, m.color.g, m.color.b, m.color.a);
            SetColor3((*p)["uEmissive"], m.emissive);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureId(m.texture.get()));
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowTex_ ? shadowTex_ : 0);
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            if (m.blend == BlendMode::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                    GL_ONE_MINUS_SRC_ALPHA);
        }
        if (!p)
            continue;
        glBindVertexArray(g->vao);
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g->count, g->indexType, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats_.drawCalls;
        FlushInPieces(b.mesh->TriangleCount() * b.instanceCount);
    }
}

void GlRenderer::FlushInPieces(std::size_t triangles) {
    const int piece = GetQualitySettings(quality_).flushTriangles;
    if (piece <= 0)
        return;
    unflushedTriangles_ += triangles;
    if (unflushedTriangles_ < static_cast<std::size_t>(piece))
        return;
    // The device starts on what it has (its threads shade it) while the next piece is sent.
    glFlush();
    unflushedTriangles_ = 0;
    ++stats_.sceneFlushes;
}

void GlRenderer::DrawDepth(const std::vector<DrawBatch>& batches) {
    for (const DrawBatch& b : batches) {
        GpuMesh* g = Upload(*b.mesh);
        if (b.material->doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glBindVertexArray(g->vao);
        BindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g->count, g->indexType, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++stats_.drawCalls;
    }
}

void GlRenderer::DrawShadowPass(const FrameBatches& fb) {
    const QualitySettings& q = GetQualitySettings(quality_);
    if (q.shadowMapSize != shadowSize_) {
        DestroyShadowMaps();
        shadowSize_ = q.shadowMapSize;
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Only faces turned away from the sun cast (the light view is not mirrored, so the
    // faces turned to it are the counter-clockwise ones, culled here). A closed solid throws
    // the same shadow either way, but open ground, roads and markings, which face the sun,
    // fill no texels at all, and the lit faces of a solid never meet their own depth (no
    // acne). Double-sided materials would need their own pass; they are rare on casters.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_["uLightViewProj"], 1, GL_FALSE,
                       glm::value_ptr(fb.shadow.lightViewProjection));
    auto drawCasters = [&](const std::vector<DrawBatch>& batches) {
        for (const DrawBatch& b : batches) {
            GpuMesh* g = Upload(*b.mesh);
            glBindVertexArray(g->vao);
            BindInstances(b.firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, g->count, g->indexType, nullptr,
                                    static_cast<GLsizei>(b.instanceCount));
            ++stats_.shadowDrawCalls;
        }
    };
    const bool settled = !fb.settledCasters.empty();
    if (!settled && settledMap_.fbo) {
        // Nothing rests: the kept map would sit unused beside the frame's own.
        DestroyDepthMap(settledMap_);
        patches_.clear();
        settledKey_ = 0;
    }
    const bool redraw = settled && (fb.settledKey != settledKey_ || !settledMap_.fbo);
    if (redraw)
        patches_.clear();  // the map is drawn afresh
    else
        RestoreShadowPatches();
    if (redraw) {
        // The copy is made afresh in every frame that needs one, so it need not sit beside
        // the kept map while that is made (both are full size: 8 MB each at High).
        if (!settledMap_.fbo)
            DestroyDepthMap(frameMap_);
        EnsureDepthMap(settledMap_, shadowSize_);
        glBindFramebuffer(GL_FRAMEBUFFER, settledMap_.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(fb.settledCasters);
        settledKey_ = fb.settledKey;
        ++stats_.settledShadowRedraws;
    }
    if (settled && fb.shadowCasters.empty()) {
        shadowTex_ = settledMap_.tex;
        DestroyDepthMap(frameMap_);
    } else if (settled && SaveShadowPatches(fb)) {
        glBindFramebuffer(GL_FRAMEBUFFER, settledMap_.fbo);
        drawCasters(fb.shadowCasters);
        shadowTex_ = settledMap_.tex;
        DestroyDepthMap(frameMap_);
    } else {
        ++stats_.shadowMapCopies;
        EnsureDepthMap(frameMap_, shadowSize_);
        if (settled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, settledMap_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameMap_.fbo);
            glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, frameMap_.fbo);
        if (!settled)
            glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(fb.shadowCasters);
        shadowTex_ = frameMap_.tex;
    }
    stats_.shadowMapsHeld = (settledMap_.fbo ? 1 : 0) + (frameMap_.fbo ? 1 : 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::RestoreShadowPatches() {
    if (patches_.empty())
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, patchAtlas_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, settledMap_.fbo);
    for (const ShadowPatch& p : patches_)
        glBlitFramebuffer(p.atlasX, p.atlasY, p.atlasX + p.map.w, p.atlasY + p.map.h, p.map.x,
                          p.map.y, p.map.XMax(), p.map.YMax(), GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    patches_.clear();
}

bool GlRenderer::SaveShadowPatches(const FrameBatches& fb) {
    patchRects_.clear();
    for (const DrawBatch& b : fb.shadowCasters)
        for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
            const TexelRect r =
                CasterTexels(fb.shadow.lightViewProjection, fb.instances[b.firstInstance + i].model,
                             b.mesh->GetBounds(), shadowSize_);
            if (!r.Empty())
                patchRects_.push_back(r);
        }
    // An atlas up to a quarter of the map; the atlas keeps its size once grown.
    const int size = PlanShadowPatches(patchRects_, std::max(patchAtlasSize_, kMinPatchAtlas),
                                       shadowSize_ / 2, patches_);
    if (size == 0)
        return false;
    if (size != patchAtlasSize_) {
        DestroyDepthMap(patchAtlas_);
        patchAtlasSize_ = size;
    }
    EnsureDepthMap(patchAtlas_, patchAtlasSize_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, settledMap_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, patchAtlas_.fbo);
    for (const ShadowPatch& p : patches_)
        glBlitFramebuffer(p.map.x, p.map.y, p.map.XMax(), p.map.YMax(), p.atlasX, p.atlasY,
                          p.atlasX + p.map.w, p.atlasY + p.map.h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    stats_.shadowPatches += static_cast<int>(patches_.size());
    return true;
}

void GlRenderer::DrawSky(const SceneView& view, const FrameBatches& fb) {
    const Environment& env = view.environment;
    glUseProgram(sky_.id);
    const Matrix4 inv = glm::inverse(fb.projection * fb.view);
    glUniformMatrix4fv(sky_["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(inv));
    SetVec3(sky_["uCameraPos"], view.camera.position);
    SetColor3(sky_["uTop"], env.skyTop);
    SetColor3(sky_["uHorizon"], env.skyHorizon);
    SetColor3(sky_["uBottom"], env.skyBottom);
    SetVec3(sky_["uSunDir"], Normalized(view.sun.direction));
    SetColor3(sky_["uSunColor"], view.sun.color, view.sun.intensity);
    glUniform1i(sky_["uSunDisc"], env.sunDisc && view.hasSun ? 1 : 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void GlRenderer::DrawParticles(const SceneView& view, const FrameBatches& fb) {
    const Environment& env = view.environment;
    const Vector3 right = view.camera.Right(), up = view.camera.Up();
    glUseProgram(particle_.id);
    const Matrix4 vp = fb.projection * fb.view;
    glUniformMatrix4fv(particle_["uViewProj"], 1, GL_FALSE, glm::value_ptr(vp));
    SetVec3(particle_["uCamRight"], right);
    SetVec3(particle_["uCamUp"], up);
    SetVec3(particle_["uCameraPos"], view.camera.position);
    glUniform2f(particle_["uFogRange"], env.fogStart * fb.drawDistanceScale,
                env.fogEnd * fb.drawDistanceScale);
    glUniform1i(particle_["uFog"], env.fog ? 1 : 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Alpha-blended systems far to near, then additive ones (order does not matter there).
    std::vector<std::pair<float, const ParticleEmitter*>> order;
    for (const ParticleDraw& d : view.particles) {
        if (!d.emitter || d.emitter->Particles().empty())
            continue;
        if (d.layer >= 0 && d.layer < 32 &&
            !((view.camera.cullingMask >> static_cast<unsigned>(d.layer)) & 1u))
            continue;
        const Vector3 p = d.emitter->Particles().front().position;
        order.emplace_back(glm::dot(p - view.camera.position, view.camera.Forward()), d.emitter);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    glBindVertexArray(particleVao_);
    for (int pass = 0; pass < 2; ++pass) {
        const bool additive = pass == 1;
        particleScratch_.clear();
        for (const auto& [depth, e] : order)
            if ((e->Settings().blend == BlendMode::Additive) == additive)
                e->AppendInstances(particleScratch_);
        if (particleScratch_.empty())
            continue;
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(particleScratch_.size() * sizeof(ParticleInstance)),
                     particleScratch_.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4,
                              static_cast<GLsizei>(particleScratch_.size()));
        ++stats_.drawCalls;
        stats_.particles += static_cast<int>(particleScratch_.size());
    }
}

void GlRenderer::DrawWorldQuads(const SceneView& view, const FrameBatches& fb) {
    const CameraView& cam = view.camera;
    const Vector3 right = cam.Right(), up = cam.Up(), fwd = cam.Forward();
    quadScratch_.clear();
    auto layerOn = [&](int layer) {
        return layer < 0 || layer >= 32 || ((cam.cullingMask >> static_cast<unsigned>(layer)) & 1u);
    };
    const float farLimit = cam.farClip * fb.drawDistanceScale;
    for (const BillboardItem& b : view.billboards) {
        const float depth = glm::dot(b.position - cam.position, fwd);
        if (!layerOn(b.layer) || depth < cam.nearClip || depth > farLimit)
            continue;
        WorldQuad q{depth, b.texture, b.additive, {}};
        const Vector3 rx = right * (b.size.x * 0.5f), ry = up * (b.size.y * 0.5f);
        const std::uint32_t c = PackColor(b.color);
        q.v[0] = {b.position - rx - ry, {b.uv.x, b.uv.YMax()}, c};
        q.v[1] = {b.position + rx - ry, {b.uv.XMax(), b.uv.YMax()}, c};
        q.v[2] = {b.position + rx + ry, {b.uv.XMax(), b.uv.y}, c};
        q.v[3] = {b.position - rx + ry, {b.uv.x, b.uv.y}, c};
        quadScratch_.push_back(q);
    }
    for (const TextItem& t : view.texts) {
        if (!t.font || t.text.empty() || !layerOn(t.layer))
            continue;
        const Vector3 origin = Vector3(t.model[3]);
        const float depth = glm::dot(origin - cam.position, fwd);
        if (depth < cam.nearClip || depth > farLimit)
            continue;
        TextLayoutOptions o;
        o.size = t.font->BakeSize();
        o.align = t.align;
        const TextLayout layout = t.font->Layout(t.text, o);
        if (layout.lineHeight <= 0)
            continue;
        const float k = t.height / layout.lineHeight;
        const Vector2 pivot{layout.size.x * t.anchor.x, layout.size.y * t.anchor.y};
        Vector3 ax, ay, base;
        if (t.billboard) {
            ax = right * glm::length(Vector3(t.model[0]));
            ay = up * glm::length(Vector3(t.model[1]));
            base = origin;
        } else {
            ax = Vector3(t.model[0]);
            ay = Vector3(t.model[1]);
            base = origin;
        }
        const std::uint32_t c = PackColor(t.color);
        const Texture* atlas = t.font->Atlas().get();
        for (const GlyphQuad& g : layout.glyphs) {
            const float x0 = (g.rect.x - pivot.x) * k, x1 = (g.rect.XMax() - pivot.x) * k;
            const float y0 = -(g.rect.y - pivot.y) * k, y1 = -(g.rect.YMax() - pivot.y) * k;
            WorldQuad q{depth, atlas, false, {}};
            q.v[0] = {base + ax * x0 + ay * y1, {g.uv.x, g.uv.YMax()}, c};
            q.v[1] = {base + ax * x1 + ay * y1, {g.uv.XMax(), g.uv.YMax()}, c};
            q.v[2] = {base + ax * x1 + ay * y0, {g.uv.XMax(), g.uv.y}, c};
            q.v[3] = {base + ax * x0 + ay * y0, {g.uv.x, g.uv.y}, c};
            quadScratch_.push_back(q);
        }
    }
    if (quadScratch_.empty())
        return;
    std::stable_sort(quadScratch_.begin(), quadScratch_.end(),
                     [](const WorldQuad& a, const WorldQuad& b) { return a.depth > b.depth; });
    quadVertices_.clear();
    for (const WorldQuad& q : quadScratch_)
        for (int i : {0, 1, 2, 0, 2, 3})
            quadVertices_.push_back(q.v[i]);
    const Environment& env = view.environment;
    glUseProgram(quad_.id);
    const Matrix4 vp = fb.projection * fb.view;
    glUniformMatrix4fv(quad_["uViewProj"], 1, GL_FALSE, glm::value_ptr(vp));
    SetVec3(quad_["uCameraPos"], cam.position);
    SetColor3(quad_["uFogColor"], env.fogColor);
    glUniform2f(quad_["uFogRange"], env.fogStart * fb.drawDistanceScale,
                env.fogEnd * fb.drawDistanceScale);
    glUniform1i(quad_["uFog"], env.fog ? 1 : 0);
    glUniform1i(quad_["uTexture"], 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(quadVertices_.size() * sizeof(QuadVertex)),
                 quadVertices_.data(), GL_STREAM_DRAW);
    std::size_t start = 0;
    while (start < quadScratch_.size()) {
        std::size_t end = start + 1;
        while (end < quadScratch_.size() &&
               quadScratch_[end].texture == quadScratch_[start].texture &&
               quadScratch_[end].additive == quadScratch_[start].additive)
            ++end;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(quadScratch_[start].texture));
        if (quadScratch_[start].additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6),
                     static_cast<GLsizei>((end - start) * 6));
        ++stats_.drawCalls;
        start = end;
    }
}

void GlRenderer::DrawScene(const SceneView& view) {
    FinishWarmUp();
    DrawView(view);
}

void GlRenderer::DrawView(const SceneView& view) {
    if (resolved_) {
        Log::Warning("Renderer: DrawScene after DrawUi in one frame is drawn under nothing");
        return;
    }
    const Rect px = ViewportPixels(view.viewport);
    if (px.width < 1 || px.height < 1)
        return;
    const QualitySettings& q = GetQualitySettings(quality_);
    BuildFrameBatches(view, q, px.width / px.height, batches_);
    FrameBatches& fb = batches_;
    unflushedTriangles_ = 0;
    stats_.visibleItems += fb.visibleItems;
    stats_.culledItems += fb.culledItems;
    stats_.shadowCasters += fb.shadowItems;
    stats_.triangles += fb.triangles;
    stats_.shadowTriangles += fb.shadowTriangles;
    stats_.settledShadowCasters += fb.settledShadowItems;
    stats_.settledShadowTriangles += fb.settledShadowTriangles;
    stats_.pointLights += static_cast<int>(fb.pointLights.size());
    Mark(stats_.passMs.cull);

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(fb.instances.size() * sizeof(InstanceData)),
                 fb.instances.data(), GL_STREAM_DRAW);
    UploadNewMeshes(fb);
    const bool shadows = fb.shadow.enabled;
    if (shadows)
        DrawShadowPass(fb);
    Mark(stats_.passMs.shadow);

    BindOutput();
    // GL counts rows from the bottom.
    // A scaled scene target takes the viewport scaled by the same factor.
    const bool scaled = sceneFbo_ && !fxaaOn_;
    const float k = scaled ? static_cast<float>(sceneW_) / static_cast<float>(width_) : 1.0f;
    const float kh = scaled ? static_cast<float>(sceneH_) / static_cast<float>(height_) : 1.0f;
    const GLint tw = scaled ? sceneW_ : width_, th = scaled ? sceneH_ : height_;
    const auto vx = static_cast<GLint>(std::lround(px.x * k)),
               vw = std::max<GLint>(1, static_cast<GLint>(std::lround(px.width * k))),
               vh = std::max<GLint>(1, static_cast<GLint>(std::lround(px.height * kh)));
    const GLint vy = th - static_cast<GLint>(std::lround(px.y * kh)) - vh;
    const bool partial = vx != 0 || vy != 0 || vw != tw || vh != th;
    // The first camera of the frame clears the target unless it covers all of it and
    // paints every pixel itself (a solid colour, or the sky behind everything).
    if (clearPending_ && (partial || view.clear == ClearMode::DepthOnly))
        ClearTarget();
    clearPending_ = false;
    glViewport(vx, vy, vw, vh);
    if (partial) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (view.clear == ClearMode::SolidColor) {
        glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the view matrix mirrors Z, so counter-clockwise faces arrive clockwise
    glCullFace(GL_BACK);

    const Environment& env = view.environment;
    const Matrix4 vp = fb.projection * fb.view;
    LitFrame& f = litFrame_;
    ++f.stamp;
    f.viewProj = vp;
    f.lightViewProj = fb.shadow.lightViewProjection;
    f.shadows = shadows;
    f.taps4 = q.shadowTaps >= 4;
    f.shadowStrength = Mathf::Clamp01(view.sun.shadowStrength);
    f.shadowTexel = shadows ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
    if (shadows) {
        // Zero taps means one unfiltered compare: hard-edged but the cheapest lookup.
        // Four taps take their texels one by one (nearest), blending them in the shader.
        const GLint filter = q.shadowTaps == 1 ? GL_LINEAR : GL_NEAREST;
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    f.cameraPos = view.camera.position;
    f.sunDir = Normalized(view.sun.direction);
    f.sunColor = ToVec3(view.sun.color) * (view.hasSun ? view.sun.intensity : 0.0f);
    f.ambientSky = ToVec3(env.ambientSky) * env.ambientIntensity;
    f.ambientGround = ToVec3(env.ambientGround) * env.ambientIntensity;
    f.pointCount = static_cast<int>(std::min<std::size_t>(fb.pointLights.size(), kMaxPointLights));
    for (int i = 0; i < f.pointCount; ++i) {
        const PointLight& l = fb.pointLights[static_cast<std::size_t>(i)];
        f.pointPos[i] = Vector4(l.position, l.range);
        f.pointColor[i] = ToVec3(l.color) * l.intensity;
    }
    f.fog = env.fog;
    f.depthFog = q.depthFog;
    f.viewForward = view.camera.Forward();
    f.fogColor = ToVec3(env.fogColor);
    f.fogRange = {env.fogStart * fb.drawDistanceScale, env.fogEnd * fb.drawDistanceScale};

    glDisable(GL_BLEND);
    const bool prepass = q.depthPrepass && !fb.opaque.empty();
    if (prepass) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glUseProgram(depth_.id);
        glUniformMatrix4fv(depth_["uLightViewProj"], 1, GL_FALSE, glm::value_ptr(vp));
        DrawDepth(fb.opaque);
        Mark(stats_.passMs.prepass);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_FALSE);
    }
    DrawLit(fb.opaque);
    Mark(stats_.passMs.opaque);
    glDepthMask(GL_TRUE);
    if (view.clear == ClearMode::Sky)
        DrawSky(view, fb);
    Mark(stats_.passMs.sky);

    // Transparent surfaces, then particles, then billboards and text; none write depth.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawLit(fb.transparent);
    DrawParticles(view, fb);
    DrawWorldQuads(view, fb);
    Mark(stats_.passMs.transparent);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void GlRenderer::Resolve() {
    if (resolved_)
        return;
    resolved_ = true;
    ResolveScene();
    Mark(stats_.passMs.post);
}

void GlRenderer::ResolveScene() {
    if (clearPending_) {
        // No camera drew this frame: the output is cleared instead of taking a stale scene.
        ClearTarget();
        return;
    }
    const GLuint target = OutputTarget();
    if (sceneFbo_) {
        // The anti-aliased copy, or the render scale's bilinear stretch to full size.
        Program& pass = fxaaOn_ ? fxaa_ : upscale_;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glUseProgram(pass.id);
        glUniform1i(pass["uScene"], 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTex_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        ++stats_.drawCalls;
        return;
    }
    if (!msaaFbo_)
        return;
    if (direct_ && ResolveIntoWindow())
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, outFbo_);
}

bool GlRenderer::ResolveIntoWindow() {
    const bool first = !msaaDirectTried_;
    if (first)
        while (glGetError() != GL_NO_ERROR) {
        }  // only the blit's own error decides
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    if (first) {
        msaaDirectTried_ = true;
        msaaDirectOk_ = glGetError() == GL_NO_ERROR;
        if (!msaaDirectOk_) {
            Log::Info(
                "Renderer: the window takes no multisampled resolve; frames go through "
                "the output target");
            direct_ = false;
            EnsureOutputTarget();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlRenderer::DrawUi(const UiDrawList& list) {
    FinishWarmUp();
    DrawOverlay(list);
}

void GlRenderer::DrawOverlay(const UiDrawList& list) {
    Resolve();
    stats_.uiVertices += static_cast<int>(list.Vertices().size());
    if (list.Empty())
        return;
    DrawUiList(list);
    Mark(stats_.passMs.ui);
}

void GlRenderer::DrawUiList(const UiDrawList& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, OutputTarget());
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Program* p : {&uiSolid_, &ui_}) {
        glUseProgram(p->id);
        glUniform2f((*p)["uScreen"], static_cast<float>(width_), static_cast<float>(height_));
    }
    glUniform1i(ui_["uTexture"], 0);
    const Program* inUse = &ui_;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UiVertex)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCommand& cmd : list.Commands()) {
        if (cmd.vertexCount == 0)
            continue;
        if (cmd.clipped) {
            glEnable(GL_SCISSOR_TEST);
            const int x0 = static_cast<int>(std::floor(cmd.clip.x));
            const int y0 = static_cast<int>(std::floor(cmd.clip.y));
            const int x1 = static_cast<int>(std::ceil(cmd.clip.XMax()));
            const int y1 = static_cast<int>(std::ceil(cmd.clip.YMax()));
            glScissor(x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const Program* want = cmd.texture ? &ui_ : &uiSolid_;
        if (want != inUse) {
            inUse = want;
            glUseProgram(want->id);
        }
        if (cmd.texture)
            glBindTexture(GL_TEXTURE_2D, TextureId(cmd.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(cmd.firstVertex),
                     static_cast<GLsizei>(cmd.vertexCount));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void GlRenderer::EndFrame() {
    FinishWarmUp();
    Resolve();
    haveFrame_ = !direct_;
    keepFrame_ = false;
    if (direct_) {
        window_.SwapBuffers();
    } else if (window_.Visible()) {
        const int fw = window_.FramebufferWidth(), fh = window_.FramebufferHeight();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, outFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, fw, fh, GL_COLOR_BUFFER_BIT,
                          (fw == width_ && fh == height_) ? GL_NEAREST : GL_LINEAR);
        window_.SwapBuffers();
    } else {
        glFlush();
    }
    Mark(stats_.passMs.present);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        Log::Warning("Renderer: GL error " + std::to_string(err) + " this frame");
}

bool GlRenderer::ReadPixels(Image& out) {
    FinishWarmUp();
    if (!haveFrame_ || !outFbo_)
        return false;
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, outFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = out.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = out.pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(Window& window) {
    window.MakeCurrent();
    auto r = std::make_unique<GlRenderer>(window);
    if (!r->Init()) {
        Log::Error("Renderer: GL set-up failed");
        return nullptr;
    }
    return r;
}

}  // namespace Engine::Render
