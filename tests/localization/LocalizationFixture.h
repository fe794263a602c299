#pragma once
// A runtime with a content folder of its own for language tables, and the service on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/Localization/LocalizationService.h"
#include "localization/LocaleEnvironment.h"
#include "support/TestRuntime.h"

namespace TestSupport {

class LocalizationFixture : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Localization::LocalizationService::ResetForTests();
        contentDir = tempDir + "/content";
        std::filesystem::create_directories(contentDir + "/Localization");
        Engine::Resources::SetRootOverride(contentDir);
    }
    void TearDown() override {
        Engine::Resources::SetRootOverride("");
        Localization::LocalizationService::ResetForTests();
        RuntimeTest::TearDown();
    }

    void WriteTable(const std::string& language, const std::string& text) {
        WriteFile("Localization/" + language + ".txt", text);
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(contentDir) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Reads the shipped tables instead of the test's own.
    void UseShippedTables() { Engine::Resources::SetRootOverride(""); }

    // Creates the service object (Awake registers it) without running its first frame.
    Localization::LocalizationService* CreateService() {
        auto* go = Engine::GameObject::Create("LocalizationService");
        auto* service = go->AddComponent<Localization::LocalizationService>();
        service->defaultFont.font = "Default.ttf";
        service->russianFont.font = "Cyrillic.ttf";
        return service;
    }
    Localization::LocalizationService* StartService() {
        Localization::LocalizationService* service = CreateService();
        Tick();
        EXPECT_TRUE(service->HasStarted());
        return service;
    }

    std::string contentDir;
    LocaleEnvironment english{"en_US.UTF-8", nullptr, nullptr};
};

}  // namespace TestSupport
