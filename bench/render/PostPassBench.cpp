// Full-screen passes at 1280x720 on GL in isolation (run under xvfb-run with Mesa llvmpipe):
// the renderer's post-process anti-aliasing against its floor, a plain full-screen copy of
// the same picture, and a bare clear. The picture is a street-like frame of flat-coloured
// shapes, so the anti-aliasing meets edges about as often as on a real frame (its shaders
// have no branches, so their cost does not depend on the picture anyway). BM_PassFxaa runs
// the program the game builds where derivatives are per pixel (llvmpipe): the same stages
// behind the same header, on a texture sampled nearest as the game's scene texture is;
// BM_PassFxaaFiveReads the form for other drivers, which was the game's FXAA before.
// BM_PassCopy is the floor the figures have always been read against (one texelFetch at
// gl_FragCoord, the default sampler precision); BM_PassCopyLean copies through the FXAA's
// own vertex stage and sampler (an interpolated coordinate, a highp nearest read), the
// cheapest copy this driver draws, so the FXAA can be read against both.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render --benchmark_filter=Pass
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlShaders.h"
#include "engine/render/Window.h"

using namespace Engine::Render;

namespace {

constexpr int kW = 1280, kH = 720;

constexpr const char* kCopyFragment = R"(
out vec4 fragColor;
uniform sampler2D uScene;
void main() { fragColor = vec4(texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb, 1.0); }
)";

constexpr const char* kCopyLeanFragment = R"(
FXAA_INTERP in vec2 vUv;
out vec4 fragColor;
uniform highp sampler2D uScene;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

const char* BaseHeader(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp "
                  "int;\nprecision highp sampler2DShadow;\nprecision mediump sampler2D;\n"
                : "#version 330 core\n";
}

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0)
            return true;
    }
    return false;
}

// The FXAA's header as the renderer makes it for this context.
std::string FxaaHeader(bool gles) {
    return Shaders::FxaaHeader(BaseHeader(gles), gles,
                               !gles || HasExtension("GL_NV_shader_noperspective_interpolation"));
}

GLuint Build(const std::string& header, const char* vs, const char* fs) {
    auto compile = [&](GLenum type, const char* body) {
        const GLuint s = glCreateShader(type);
        const char* src[2] = {header.c_str(), body};
        glShaderSource(s, 2, src, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint p = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    return ok ? p : 0;
}

// Sky, ground, blocks of buildings with windows and a scatter of small props.
std::vector<std::uint8_t> StreetPicture() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &px[static_cast<std::size_t>(y * kW + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 255;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (y > kH / 2)  // sky, rows count from the bottom
                put(x, y, 120, static_cast<std::uint8_t>(170 + (y - kH / 2) / 8), 230);
            else
                put(x, y, 100, 160, 90);
        }
    std::uint32_t seed = 12345;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    // Slanted building fronts: edges at every angle, as perspective makes them.
    for (int b = 0; b < 14; ++b) {
        const float x0 = rnd() * kW, w = 60 + rnd() * 160, h = 120 + rnd() * 260;
        const float slope = (rnd() - 0.5f) * 0.6f;
        const auto c = static_cast<std::uint8_t>(150 + rnd() * 100);
        for (int y = 80; y < kH; ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w) && x < kW; ++x) {
                const float top = 80 + h + slope * static_cast<float>(x - static_cast<int>(x0));
                if (static_cast<float>(y) > top)
                    continue;
                const bool window = (x / 14) % 2 == 0 && (y / 22) % 2 == 0;
                put(x, y, window ? 70 : c, window ? 110 : static_cast<std::uint8_t>(c - 30),
                    window ? 190 : static_cast<std::uint8_t>(c - 60));
            }
    }
    for (int i = 0; i < 200; ++i) {  // props: small discs
        const float cx = rnd() * kW, cy = rnd() * kH * 0.4f, r = 3 + rnd() * 10;
        const auto red = static_cast<std::uint8_t>(rnd() * 255);
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
                if (x >= 0 && y >= 0 && x < kW && y < kH &&
                    std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy) < r)
                    put(x, y, red, 40, 40);
    }
    return px;
}

struct PassContext {
    std::unique_ptr<Window> window;
    GLuint fbo = 0, target = 0, scene = 0, vao = 0, copy = 0, copyLean = 0, fxaa = 0, fxaaFive = 0;

    static PassContext& Get() {
        static PassContext ctx;
        return ctx;
    }

private:
    PassContext() {
        WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.visible = false;
        ws.vsync = false;
        window = Window::Create(ws);
        if (!window)
            return;
        window->MakeCurrent();
        const bool gles = window->IsGles();
        const std::string fxaaHeader = FxaaHeader(gles);
        copy = Build(BaseHeader(gles), Shaders::kSkyVertex, kCopyFragment);
        copyLean = Build(fxaaHeader, Shaders::kFxaaVertex, kCopyLeanFragment);
        fxaa = Build(fxaaHeader, Shaders::kFxaaVertex, Shaders::kFxaaFragment);
        fxaaFive = Build(BaseHeader(gles), Shaders::kSkyVertex, Shaders::kFxaaFiveReadFragment);
        glGenVertexArrays(1, &vao);
        const std::vector<std::uint8_t> px = StreetPicture();
        glGenTextures(1, &scene);
        glBindTexture(GL_TEXTURE_2D, scene);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &target);
        glBindRenderbuffer(GL_RENDERBUFFER, target);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
    }
};

void RunPass(benchmark::State& state, GLuint program, bool clearOnly = false) {
    PassContext& ctx = PassContext::Get();
    if (!ctx.window) {
        state.SkipWithError("no GL: run under xvfb-run");
        return;
    }
    ctx.window->MakeCurrent();
    // A shader that did not build must not pass for a clear.
    if (!clearOnly && program == 0) {
        state.SkipWithError("the pass shader did not build");
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ctx.fbo);
    glViewport(0, 0, kW, kH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    auto pass = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (!clearOnly) {
            glUseProgram(program);
            glUniform1i(glGetUniformLocation(program, "uScene"), 0);
            glUniform2f(glGetUniformLocation(program, "uInvSize"), 1.0f / kW, 1.0f / kH);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, ctx.scene);
            glBindVertexArray(ctx.vao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glFinish();
    };
    pass();
    for (auto _ : state)
        pass();
}

void BM_PassClear(benchmark::State& state) {
    RunPass(state, 0, true);
}
BENCHMARK(BM_PassClear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassCopy(benchmark::State& state) {
    RunPass(state, PassContext::Get().copy);
}
BENCHMARK(BM_PassCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassCopyLean(benchmark::State& state) {
    RunPass(state, PassContext::Get().copyLean);
}
BENCHMARK(BM_PassCopyLean)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassFxaa(benchmark::State& state) {
    RunPass(state, PassContext::Get().fxaa);
}
BENCHMARK(BM_PassFxaa)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassFxaaFiveReads(benchmark::State& state) {
    RunPass(state, PassContext::Get().fxaaFive);
}
BENCHMARK(BM_PassFxaaFiveReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
