// The data and config folders are named after the application, which the game sets at start;
// the runtime itself knows no name.
#include <cstdlib>
#include <optional>

#include "support/TestRuntime.h"

using namespace Engine;

namespace {

// Sets an environment variable for the test's lifetime (or removes it when value is null).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ApplicationName, NamesTheFoldersUnderTheXdgFolders) {
    const std::string root = TestSupport::MakeTempDir("appname");
    const std::string data = root + "/xdg-data", config = root + "/xdg-config";
    ScopedEnv noData("SNOUT_DATA_DIR", nullptr), noConfig("SNOUT_CONFIG_DIR", nullptr);
    ScopedEnv xdgData("XDG_DATA_HOME", data.c_str()), xdgConfig("XDG_CONFIG_HOME", config.c_str());

    // Until the application names itself, the executable's name is used.
    EXPECT_EQ(Paths::ApplicationName(), "tests_core");
    EXPECT_EQ(Paths::DataDir(), data + "/tests_core");

    LogCapture log;
    for (const char* bad : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_FALSE(Paths::SetApplicationName(bad)) << bad;
        EXPECT_EQ(Paths::ApplicationName(), "tests_core") << bad;
    }
    EXPECT_EQ(log.Count("Refused application name"), 5);

    ASSERT_TRUE(Paths::SetApplicationName("some-game"));
    EXPECT_EQ(Paths::DataDir(), data + "/some-game");
    EXPECT_EQ(Paths::ConfigDir(), config + "/some-game");
    EXPECT_TRUE(std::filesystem::is_directory(config + "/some-game"));
}

}  // namespace
