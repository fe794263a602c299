// The FXAA's stages on GL directly (under xvfb-run with Mesa llvmpipe): the header without
// `noperspective`, which drivers lacking it get, must compile and draw the very picture the
// header with it draws, and both must smooth as the five-read form, an independent take on
// the same anti-aliasing, does.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlShaders.h"
#include "engine/render/Window.h"

using namespace Engine::Render;

namespace {

// Odd sizes: the quads' parity must hold up to the last column and row.
constexpr int kW = 97, kH = 61;

// ES 3.00 wants #version ahead of everything else, so the shader bodies go after this text. The
// five-read program takes it as it stands; the other two get it through FxaaHeader.
constexpr const char* kGlesBase =
    "#version 300 es\nprecision highp float;\nprecision highp "
    "int;\nprecision mediump sampler2D;\n";

// A compile error adds a test failure with the log, yet the code goes on to link. That link then
// fails and gives 0, which Draw turns into an empty picture and the test's ASSERT_FALSE catches. A
// program that links belongs to the caller.
GLuint Program(const std::string& header, const char* vs, const char* fs) {
    auto compile = [&](GLenum type, const char* body) {
        const GLuint s = glCreateShader(type);
        const char* src[2] = {header.c_str(), body};
        glShaderSource(s, 2, src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof(log), nullptr, log);
            ADD_FAILURE() << log;
        }
        return s;
    };
    const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; it goes away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Flat-coloured slanted bars and discs on a dark ground, some cut by the border.
std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW * kH) * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Row 0 is the bottom one for both the texture upload and glReadPixels, so Draw's
            // bytes can be compared with these index by index.
            std::uint8_t* p = &px[static_cast<std::size_t>(y * kW + x) * 4];
            std::uint8_t r = 30, g = 35, b = 40;
            // Bars 9 wide, repeating every 23 columns and moving one column left every three rows:
            // x = 23..31 in row 0, 22..30 in row 3.
            if ((x + y / 3) % 23 < 9) {
                r = 220;
                g = 200;
                b = 60;
            }
            const int dx = x - 70, dy = y - 30;
            if (dx * dx + dy * dy < 200) {
                r = 40;
                g = 150;
                b = 230;
            }
            // Painted last, so it covers the bars: x = 0..4 in row 0, widening to x = 0..34 in row
            // 60.
            if (y > 2 * x - 10) {
                r = 200;
                g = 60;
                b = 50;
            }
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    return px;
}

// SetUp makes a hidden window for its context, uploads Picture as a texture and builds an
// offscreen target of the same size; Draw then runs one program over it and reads the result back.
class FxaaStages : public ::testing::Test {
protected:
    void SetUp() override {
        WindowSettings ws;
        ws.width = kW;
        ws.height = kH;
        ws.visible = false;
        window_ = Window::Create(ws);
        if (!window_) {
            // FAIL and GTEST_SKIP both return from SetUp and keep the test body from running, but
            // TearDown still runs.
            if (std::getenv("DISPLAY"))
                FAIL() << "a display is set but no GL ES 3 context could be made";
            GTEST_SKIP() << "no display: run under xvfb-run";
        }
        window_->MakeCurrent();
        if (!window_->IsGles())
            GTEST_SKIP() << "the stages are checked behind the GL ES header";
        // The three-read form needs derivatives per pixel, which llvmpipe has (the renderer
        // checks for them with its quad probe elsewhere).
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (!renderer || std::string(renderer).find("llvmpipe") == std::string::npos)
            GTEST_SKIP() << "not llvmpipe";
        const std::vector<std::uint8_t> px = Picture();
        glGenTextures(1, &scene_);
        glBindTexture(GL_TEXTURE_2D, scene_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // The default minifying filter needs mipmaps, and with level 0 alone the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Reads past the border repeat the edge texel; the default wrap would blend in the
        // opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glGenVertexArrays(1, &vao_);
    }
    void TearDown() override {
        // Without a window there is no context to call. After a later skip the names are still 0,
        // which the delete calls ignore.
        if (!window_)
            return;
        glDeleteVertexArrays(1, &vao_);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteTextures(1, &scene_);
    }

    // Uses up the program: it is deleted after one draw, so each picture needs a fresh one.
    // Program 0 gives an empty vector.
    std::vector<std::uint8_t> Draw(GLuint program) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(kW * kH) * 4);
        if (!program)
            return {};
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kW, kH);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(program);
        // Sets the program in use, so it must follow glUseProgram.
        glUniform1i(glGetUniformLocation(program, "uScene"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene_);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glDeleteProgram(program);
        return out;
    }

    std::unique_ptr<Window> window_;
    GLuint scene_ = 0, colour_ = 0, fbo_ = 0, vao_ = 0;
};

// Counts pixels, not channels: the break stops at the first channel that is too far off. With
// tolerance 2, 200 against 202 passes and 203 counts. Alpha is ignored, and an empty picture gives
// 0, so callers must rule that out first.
int PixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                int tolerance) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > tolerance) {
                ++n;
                break;
            }
    return n;
}

TEST_F(FxaaStages, EitherInterpolationDrawsTheSmoothingOfTheFiveReadForm) {
    const std::string with = Shaders::FxaaHeader(kGlesBase, true, true);
    const std::string without = Shaders::FxaaHeader(kGlesBase, true, false);
    ASSERT_NE(with.find("#extension GL_NV_shader_noperspective_interpolation"), std::string::npos);
    ASSERT_EQ(with.find("#version 300 es\n"), 0u) << "the directive must follow the version";
    ASSERT_EQ(without.find("#extension"), std::string::npos);

    const std::vector<std::uint8_t> plain =
        Draw(Program(without, Shaders::kFxaaVertex, Shaders::kFxaaFragment));
    ASSERT_FALSE(plain.empty()) << "the FXAA without noperspective does not build";
    const std::vector<std::uint8_t> five =
        Draw(Program(kGlesBase, Shaders::kSkyVertex, Shaders::kFxaaFiveReadFragment));
    ASSERT_FALSE(five.empty());
    const std::vector<std::uint8_t> input = Picture();
    // How many pixels the five-read form changed at all. It must exceed 200, or the comparison
    // would prove little, and it scales the limit below: 1000 smoothed pixels would allow at most
    // 50 to differ.
    const int smoothed = PixelsApart(five, input, 0);
    EXPECT_GT(smoothed, 200);
    // The three-read form takes the other neighbour where two tie; nothing else differs.
    EXPECT_LT(PixelsApart(plain, five, 2), smoothed / 20 + 1);

    // Asked only now, so a driver without the extension still has the plain header checked before
    // the skip.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    bool has = false;
    for (GLint i = 0; i < count; ++i)
        has = has || std::string(reinterpret_cast<const char*>(
                         glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))) ==
                         "GL_NV_shader_noperspective_interpolation";
    if (!has)
        GTEST_SKIP() << "no noperspective interpolation here";
    const std::vector<std::uint8_t> lean =
        Draw(Program(with, Shaders::kFxaaVertex, Shaders::kFxaaFragment));
    ASSERT_FALSE(lean.empty()) << "the FXAA with noperspective does not build";
    // Same shader bodies, different header: not one colour channel may differ.
    EXPECT_EQ(PixelsApart(lean, plain, 0), 0);
}

}  // namespace
