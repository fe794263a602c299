// The data and config folders: private to the user, found without HOME through the password
// database, and refused where other users could write.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "support/TestRuntime.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Sets or clears environment variables for one test and restores them after.
class EnvironmentGuard {
public:
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentGuard() {
        for (const auto& [name, value] : saved_)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class PrivateFoldersTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Nothing but the home folder names the folders.
        Paths::SetDataDirOverride("");
        Paths::SetConfigDirOverride("");
        for (const char* name :
             {"SNOUT_DATA_DIR", "SNOUT_CONFIG_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            env.Set(name, nullptr);
    }
    void TearDown() override {
        Paths::SetPasswordHomeLookup({});
        RuntimeTest::TearDown();
    }
    EnvironmentGuard env;
};

TEST_F(PrivateFoldersTest, NewFoldersAndTheirParentsArePrivate) {
    const std::string home = tempDir + "/home";
    fs::create_directory(home);
    env.Set("HOME", home.c_str());
    EXPECT_EQ(Paths::DataDir(), home + "/.local/share/" + Paths::ApplicationName());
    EXPECT_EQ(Paths::ConfigDir(), home + "/.config/" + Paths::ApplicationName());
    for (const std::string& sub :
         {std::string("/.local"), std::string("/.local/share"),
          "/.local/share/" + Paths::ApplicationName(), "/.config/" + Paths::ApplicationName()})
        EXPECT_EQ(ModeOf(home + sub), 0700u) << sub;
}

TEST_F(PrivateFoldersTest, WithoutHomeThePasswordDatabaseNamesTheHome) {
    env.Set("HOME", nullptr);
    // The real lookup gives the database's entry for the user.
    const struct passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Paths::HomeDir(), entry->pw_dir);

    const std::string home = tempDir + "/pwhome";
    fs::create_directory(home);
    Paths::SetPasswordHomeLookup([&] { return home; });
    EXPECT_EQ(Paths::DataDir(), home + "/.local/share/" + Paths::ApplicationName());
    EXPECT_TRUE(fs::is_directory(home + "/.local/share/" + Paths::ApplicationName()));
}

// No home at all: no folder, said once; never a shared place such as /tmp.
TEST_F(PrivateFoldersTest, WithoutAnyHomeThereIsNoFolderAndNoSharedFallback) {
    env.Set("HOME", nullptr);
    Paths::SetPasswordHomeLookup([] { return std::string(); });
    LogCapture log;
    EXPECT_EQ(Paths::DataDir(), "");
    EXPECT_EQ(Paths::DataDir(), "");
    EXPECT_EQ(log.Count("No data folder"), 1);
    EXPECT_EQ(Preferences::FilePath(), "");
    Preferences::SetInt("indQual", 1);  // kept in memory, nothing written anywhere
    EXPECT_EQ(Preferences::GetInt("indQual"), 1);
    EXPECT_FALSE(fs::exists("/tmp/.local/share/" + Paths::ApplicationName() + "/preferences.json"));
    EXPECT_FALSE(fs::exists("/tmp/.config/" + Paths::ApplicationName() + "/preferences.json"));
}

// Others could plant links or swap the folder: refused. Checked on the mode bits, so the test
// also holds when run as root.
TEST_F(PrivateFoldersTest, FoldersOthersCanWriteAreRefused) {
    const std::string open = tempDir + "/open";
    fs::create_directories(open + "/inside");
    ::chmod(open.c_str(), 0777);
    const std::string sticky = tempDir + "/sticky";
    fs::create_directories(sticky + "/mine");
    ::chmod(sticky.c_str(), 01777);
    const std::string shared = tempDir + "/shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const std::string file = tempDir + "/file";
    std::ofstream(file) << "x";
    struct Case {
        std::string dir;
        bool fit;
        const char* reason;
    };
    const Case cases[] = {
        {open, false, "can be written by other users"},
        {open + "/inside", false, "can be written by other users"},  // the parent can be swapped
        {open + "/new/data", false, "can be written by other users"},
        {sticky + "/mine", true, ""},  // the sticky bit keeps others from replacing it
        {shared, false, "can be written by other users"},
        {file + "/data", false, "is not a folder"},
        {tempDir + "/fresh/data", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        std::string why;
        EXPECT_EQ(Paths::EnsurePrivateFolder(c.dir, &why), c.fit) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    EXPECT_FALSE(fs::exists(open + "/new")) << "nothing is created below a refused parent";

    LogCapture log;
    Paths::SetDataDirOverride(shared);
    EXPECT_EQ(Paths::DataDir(), "");
    EXPECT_TRUE(log.Contains("is not used"));
}

}  // namespace
