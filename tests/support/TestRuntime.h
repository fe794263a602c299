#pragma once
// Shared helpers for runtime tests: a fresh runtime per test, a temporary folder for data,
// config and caches, and a clock driven by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace TestSupport {

inline std::string MakeTempDir(const std::string& tag) {
    const char* base = std::getenv("SNOUT_TEST_TMP");
    std::filesystem::path root =
        base && *base ? base : std::filesystem::temp_directory_path() / "snout-tests";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = tag;
    if (info)
        name += std::string("-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path dir = root / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Each test gets its own runtime, data folder and config folder.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = MakeTempDir("rt");
        Engine::Paths::SetDataDirOverride(tempDir + "/data");
        Engine::Paths::SetConfigDirOverride(tempDir + "/config");
        Engine::Preferences::Reload();
        runtime = std::make_unique<Engine::Runtime>();
    }
    void TearDown() override {
        runtime.reset();
        Engine::Preferences::Reload();
        Engine::Paths::SetDataDirOverride("");
        Engine::Paths::SetConfigDirOverride("");
        Engine::BuildInfo::SetDevelopmentBuildOverride(-1);
    }
    // Runs `frames` frames of `dt` real seconds each.
    void Tick(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i)
            runtime->Tick(dt);
    }
    // Runs frames until `seconds` of real time have passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        Tick(frames, dt);
    }

    std::string tempDir;
    std::unique_ptr<Engine::Runtime> runtime;
};

}  // namespace TestSupport
