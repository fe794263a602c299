/*
 * Checks a label component that looks up its key in the localization service and writes the result
 * to a UI text or a text mesh. The fixture writes an English and a German table and then starts
 * the service. Tests add a label, set its key and run a tick, because the first text appears only
 * then. After that, a language change or SetKey updates the output at once, without another tick.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/Localization/UILocalization.h"
#include "localization/LocalizationFixture.h"

using Localization::LocalizationService;
using Localization::UILocalization;

namespace {

class UILocalizationTest : public TestSupport::LocalizationFixture {
protected:
    // Both tables exist before StartService runs. In these literals \\n is a backslash and the
    // letter n, stored as two characters in the table, while \n ends a row.
    void SetUp() override {
        LocalizationFixture::SetUp();
        WriteTable("English",
                   "key,text\n"
                   "play,Play\n"
                   "twoLines,Next prize\\nin\n");
        WriteTable("German",
                   "key,text\n"
                   "play,Spielen\n"
                   "twoLines,Nächster Preis\\nin\n");
        service = StartService();
    }

    // A label object with a UI text; the label's first frame runs on the next tick.
    UILocalization* CreateLabel(const std::string& key, Engine::UI::Text** text = nullptr) {
        auto* go = Engine::GameObject::Create("Label");
        auto* uiText = go->AddComponent<Engine::UI::Text>();
        auto* label = go->AddComponent<UILocalization>();
        // Writing the field only stores the key; the lookup is left to the label's first frame.
        label->_key = key;
        if (text) {
            *text = uiText;
        }
        return label;
    }

    // The service lives on a game object and is destroyed through it, so the fixture does not
    // delete this pointer.
    LocalizationService* service = nullptr;
};

TEST_F(UILocalizationTest, ShowsTheTextOfItsKeyOnItsFirstFrame) {
    Engine::UI::Text* text = nullptr;
    UILocalization* label = CreateLabel("play", &text);
    EXPECT_TRUE(label->IsHasOutputHelper());
    EXPECT_EQ(text->text(), "");
    Tick();
    EXPECT_EQ(text->text(), "Play");
    EXPECT_EQ(text->color, Engine::Color::White());
}

TEST_F(UILocalizationTest, MissingAndEmptyKeysShowTheirMarkerInRed) {
    Engine::UI::Text* missingText = nullptr;
    Engine::UI::Text* emptyText = nullptr;
    // An unknown key is named in its marker, while an empty key has a marker of its own, so the
    // two mistakes can be told apart on screen.
    CreateLabel("noSuchKey", &missingText);
    CreateLabel("", &emptyText);
    Tick();
    EXPECT_EQ(missingText->text(), "[ERROR KEY noSuchKey]");
    EXPECT_EQ(missingText->color, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(emptyText->text(), "[EMPTY]");
    EXPECT_EQ(emptyText->color, Engine::Color(1, 0, 0, 1));
}

TEST_F(UILocalizationTest, TextMeshGetsTheTextAndTheMarkerColourToo) {
    auto* go = Engine::GameObject::Create("WorldLabel");
    auto* mesh = go->AddComponent<Engine::Render::TextMesh>();
    auto* label = go->AddComponent<UILocalization>();
    label->_key = "play";
    EXPECT_TRUE(label->IsHasOutputHelper());
    Tick();
    EXPECT_EQ(mesh->text, "Play");
    EXPECT_EQ(mesh->color, Engine::Color::White());
    // No tick stands between this call and the checks: after the first frame SetKey must redraw at
    // once.
    label->SetKey("gone");
    EXPECT_EQ(mesh->text, "[ERROR KEY gone]");
    EXPECT_EQ(mesh->color, Engine::Color(1, 0, 0, 1));
}

TEST_F(UILocalizationTest, ATextThatOnlyLooksLikeAMarkerOfAnotherKeyStaysWhite) {
    // The text has the form of a missing-key marker but names other, while the label's key is odd.
    // The colour must therefore not depend on the marker's form alone.
    WriteTable("English", "key,text\nodd,[ERROR KEY other]\n");
    // Selecting English again makes the service take in the rewritten table.
    service->Localization("English");
    Engine::UI::Text* text = nullptr;
    CreateLabel("odd", &text);
    Tick();
    EXPECT_EQ(text->text(), "[ERROR KEY other]");
    EXPECT_EQ(text->color, Engine::Color::White());
}

TEST_F(UILocalizationTest, BackslashNBecomesALineBreakOnlyInLabels) {
    Engine::UI::Text* text = nullptr;
    CreateLabel("twoLines", &text);
    Tick();
    EXPECT_EQ(text->text(), "Next prize\nin");
    // The service hands out the two stored characters unchanged; the conversion belongs to the
    // label.
    EXPECT_EQ(service->GetTextByKey("twoLines"), "Next prize\\nin");
}

TEST_F(UILocalizationTest, ParceTextReplacesEveryBackslashN) {
    EXPECT_EQ(UILocalization::ParceText(""), "");
    EXPECT_EQ(UILocalization::ParceText("a\\nb\\nc"), "a\nb\nc");
    EXPECT_EQ(UILocalization::ParceText("\\n\\n"), "\n\n");
    // A lone backslash, or one before another letter, is kept.
    EXPECT_EQ(UILocalization::ParceText("C:\\temp\\"), "C:\\temp\\");
    // The input is two backslashes and an n. The second backslash pairs with the n, so the first
    // one stays in front of the line break.
    EXPECT_EQ(UILocalization::ParceText("\\\\n"), "\\\n");
}

TEST_F(UILocalizationTest, FollowsLanguageChangesAndKeyChanges) {
    Engine::UI::Text* text = nullptr;
    UILocalization* label = CreateLabel("play", &text);
    Tick();
    service->Localization("German");
    EXPECT_EQ(text->text(), "Spielen");
    label->SetKey("twoLines");
    EXPECT_EQ(label->Key(), "twoLines");
    EXPECT_EQ(text->text(), "Nächster Preis\nin");
}

TEST_F(UILocalizationTest, DestroyedLabelStopsListening) {
    UILocalization* label = CreateLabel("play");
    Tick();
    // Only the difference of one matters, so the test does not depend on how many other listeners
    // there are.
    const size_t listening = service->OnChangeLocalization.Count();
    Engine::Object::Destroy(label->gameObject());
    Tick();
    EXPECT_EQ(service->OnChangeLocalization.Count(), listening - 1);
    service->Localization("German");  // nothing left to call
}

TEST_F(UILocalizationTest, LabelWithoutTextOrServiceDoesNothingHarmful) {
    auto* go = Engine::GameObject::Create("Bare");
    auto* label = go->AddComponent<UILocalization>();
    label->_key = "play";
    EXPECT_FALSE(label->IsHasOutputHelper());
    Tick();
    // The label outlives the service here, so its next frame and the later SetKey both have to
    // cope with the service being gone.
    Engine::Object::Destroy(service->gameObject());
    Tick();
    label->SetKey("twoLines");  // no service: logged, nothing shown
}

TEST_F(UILocalizationTest, StartingAgainDoesNotSubscribeTwice) {
    UILocalization* label = CreateLabel("play");
    Tick();
    // The tick has already started the label, so it is included in this count. A second
    // subscription would make one language change update the label twice.
    const size_t listening = service->OnChangeLocalization.Count();
    label->InvokeStart();
    EXPECT_EQ(service->OnChangeLocalization.Count(), listening);
}

}  // namespace
