// Store, share and rating links: addresses built from the settings with every value
// percent-encoded, and only http and https addresses opened (recorded here, never opened).
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "engine/platform/OpenUrl.h"
#include "game/Utils/CrossPromoRef.h"
#include "game/Utils/LinkSettings.h"
#include "game/Utils/Links.h"
#include "game/Utils/OpenURL.h"
#include "game/Utils/RateApp.h"
#include "game/Utils/ShareRefs.h"

using Quorvale::Utils::Links;
using Quorvale::Utils::LinkSettings;

namespace {

// Tests how link addresses are built, checked and opened, from the string builders in Links,
// through the check in OpenUrl, to the button components that use both. The settings are one
// shared object that Current() gives out by reference, so the fixture copies it before loading and
// writes the copy back at the end. A hook appends each address to a vector in the order of
// opening, and the tests read there what a click did.
class LinkTest : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        saved = LinkSettings::Current();
        Content::LoadLinkSettings();  // the shipped settings
        Engine::Platform::SetOpenUrlHook([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be cleared before the fixture is gone; a
        // later OpenUrl would otherwise write into a destroyed vector.
        Engine::Platform::SetOpenUrlHook({});
        LinkSettings::Current() = saved;
        AdTest::TearDown();
    }
    LinkSettings saved;
    std::vector<std::string> opened;
};

TEST_F(LinkTest, AddressesComeFromTheSettingsWithEveryValueEncoded) {
    LinkSettings s = LinkSettings::Current();
    ASSERT_EQ(s.packageName, "com.quorvale.snoutbreaker");
    const std::string store =
        "https://play.google.com/store/apps/details?id=com.quorvale.snoutbreaker";
    // The store address travels as one query value inside another address, so its own colon,
    // slashes, question mark and equals sign become %3A, %2F, %3F and %3D.
    const std::string encodedStore =
        "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.quorvale.snoutbreaker";
    EXPECT_EQ(Links::StorePage(s, s.packageName), store);
    EXPECT_EQ(Links::FacebookShare(s), "https://m.facebook.com/sharer.php?u=" + encodedStore);
    EXPECT_EQ(Links::TwitterPage(s), "https://twitter.com/Quorvale");
    // The tail is what must follow the encoded store address for this title and description.
    struct Vk {
        const char* title;
        const char* description;
        std::string tail;
    };
    // An empty title or description drops its key altogether. In "A&B" the ampersand becomes %26,
    // so it cannot start a new key, and # becomes %23, so it cannot cut the address short. The
    // Cyrillic word is encoded by its UTF-8 bytes: 6 letters of two bytes give 12 escapes.
    for (const Vk& v : {Vk{"", "", ""}, Vk{"Pig", "", "&title=Pig"},
                        Vk{"", "Smash it", "&description=Smash%20it"},
                        Vk{"A&B", "x=1#top", "&title=A%26B&description=x%3D1%23top"},
                        Vk{"Свинья", "", "&title=%D0%A1%D0%B2%D0%B8%D0%BD%D1%8C%D1%8F"}}) {
        SCOPED_TRACE(v.title);
        EXPECT_EQ(Links::VkShare(s, v.title, v.description),
                  "https://vk.com/share.php?url=" + encodedStore + v.tail);
    }
    // A package name cannot add query keys or a fragment to the store address.
    EXPECT_EQ(Links::StorePage(s, "com.other&ref=evil#x"),
              "https://play.google.com/store/apps/details?id=com.other%26ref%3Devil%23x");
    // Letters, digits and - . _ ~ pass unchanged. A space becomes %20, not a plus, and the percent
    // sign itself becomes %25, so encoding a value twice would change it again.
    EXPECT_EQ(Links::PercentEncode("aZ09-._~ /?%"), "aZ09-._~%20%2F%3F%25");
}

TEST_F(LinkTest, OnlyHttpAndHttpsAddressesOpen) {
    struct Case {
        const char* url;
        bool opens;
    };
    for (Case c : {Case{"https://play.google.com/store", true}, Case{"http://example.org", true},
                   Case{"HTTPS://Example.org/a?b=c", true}, Case{"javascript:alert(1)", false},
                   Case{"file:///etc/passwd", false}, Case{"ftp://example.org", false},
                   Case{"market://details?id=x", false}, Case{"https://", false},
                   Case{"https:///path", false}, Case{"http:/example.org", false},
                   Case{"https://a.org/x y", false}, Case{"https://a.org/\n--help", false},
                   Case{"-https://a.org", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        opened.clear();
        // The check and the opener must agree on each address, and a refused one must not reach
        // the hook.
        EXPECT_EQ(Engine::Platform::IsOpenableUrl(c.url), c.opens);
        EXPECT_EQ(Engine::Platform::OpenUrl(c.url), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
    EXPECT_TRUE(Logged("OpenUrl: refused an address that is not http or https"));
}

TEST_F(LinkTest, ButtonsOpenTheirLinksOnEveryClickAndMissingOnesAreSkipped) {
    auto* share =
        Engine::GameObject::Create("Share")->AddComponent<Quorvale::Utilites::ShareRefs>();
    share->facebookButton = ButtonAt("Facebook", 0, 0, 100, 100);
    share->twitterButton = ButtonAt("Twitter", 200, 0, 100, 100);
    // no VK button
    share->description = "Smash it";
    Engine::UI::Button* rateButton = ButtonAt("Rate", 400, 0, 100, 100);
    rateButton->gameObject()->AddComponent<Quorvale::Utils::RateApp>();
    auto* promo =
        Engine::GameObject::Create("Promo")->AddComponent<Quorvale::Utils::CrossPromoRef>();
    // Differs from the package name in the settings, so the promo link can be told from the rating
    // link below.
    promo->playMarketBundle = "com.quorvale.other";
    promo->button = ButtonAt("Promo", 600, 0, 100, 100);
    auto* url = Engine::GameObject::Create("Url")->AddComponent<Quorvale::Utils::OpenURL>();
    url->googlePlayurl = "javascript:alert(1)";
    url->button = ButtonAt("Url", 800, 0, 100, 100);
    // The buttons were assigned after AddComponent returned, so the components can only pick them
    // up later; this frame gives them the chance before the taps.
    Tick();
    // 29 is the length of the expected prefix. The address can be built even though no VK button
    // is set.
    EXPECT_EQ(share->GetVkURL().substr(0, 29), "https://vk.com/share.php?url=");
    EXPECT_NE(share->GetVkURL().find("&description=Smash%20it"), std::string::npos);
    Tap(50, 50);
    Tap(50, 50);
    Tap(250, 50);
    Tap(450, 50);
    Tap(650, 50);
    Tap(850, 50);  // refused
    const std::string store = "https://play.google.com/store/apps/details?id=";
    // Six taps give five addresses: two from Facebook, one each from Twitter, rating and promo,
    // and none from the javascript address.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], share->GetFacebookURL());
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(opened[2], "https://twitter.com/Quorvale");
    EXPECT_EQ(opened[3], store + "com.quorvale.snoutbreaker");
    EXPECT_EQ(opened[4], store + "com.quorvale.other");
}

TEST_F(LinkTest, MissingSettingsLeaveLinksThatRefuseToOpen) {
    // Default-built settings stand for settings that were never loaded. Whatever page address
    // comes out of them must be turned down before the hook; TearDown puts the saved settings
    // back.
    LinkSettings::Current() = LinkSettings{};
    EXPECT_FALSE(Engine::Platform::OpenUrl(Links::TwitterPage(LinkSettings::Current())));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
