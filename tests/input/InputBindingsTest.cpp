// Control names, bindings documents and a player's overrides: what is read, what is refused,
// and that a refused entry leaves its action exactly as it was.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputBindingsJson.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyNames.h"
#include "support/TestInputMap.h"

using namespace Engine;

namespace {

// Checks how control names and JSON binding documents become an InputMap. Read builds a map from a
// whole document, while Override changes an existing map in place; both return the number of
// problems and log what they refuse. The tests check a result in two ways: SameButton and SameAxis
// compare stored bindings field by field, and KeyFires sends a key press through InputState to see
// which action really answers. The Override tests start from TestInputMap, whose defaults a
// refused entry must leave in force.
bool SameButton(const ButtonBinding& a, const ButtonBinding& b) {
    return a.name == b.name && a.keys == b.keys && a.mouseButtons == b.mouseButtons &&
           a.padButtons == b.padButtons;
}
// The sensitivity, gravity and dead zone are compared exactly, which works because an untouched
// axis holds copied values, not recalculated ones. A field added to AxisBinding must be added here
// too, or a change to it would go unnoticed.
bool SameAxis(const AxisBinding& a, const AxisBinding& b) {
    return a.name == b.name && a.negativeKeys == b.negativeKeys &&
           a.positiveKeys == b.positiveKeys && a.negativePadButtons == b.negativePadButtons &&
           a.positivePadButtons == b.positivePadButtons && a.usePadAxis == b.usePadAxis &&
           a.padAxis == b.padAxis && a.invertPadAxis == b.invertPadAxis &&
           a.deadZone == b.deadZone && a.sensitivity == b.sensitivity && a.gravity == b.gravity &&
           a.snap == b.snap;
}

// Polls one frame with `key` held and reports whether `button` went down.
bool KeyFires(const InputMap& map, KeyCode key, const char* button) {
    // A new InputState has no key held from before, so a single poll is enough for the press to
    // count as going down. Each call is independent of earlier ones.
    InputState in(map);
    DeviceState dev;
    dev.keyboard.Set(key, true);
    in.Poll(dev, 0.016f);
    return in.GetButtonDown(button);
}

TEST(KeyNames, EveryNameReadsBackToItsCodeInAnyCase) {
    // Walks the table's own list, so a name added later is checked as well.
    for (std::string_view name : KeyNames::AllKeys()) {
        const auto code = KeyNames::Key(name);
        ASSERT_TRUE(code) << name;
        // The code must give back this exact spelling, so two names for one code would fail here.
        EXPECT_EQ(KeyNames::Name(*code), name);
        std::string lower(name);
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(KeyNames::Key(lower), code) << lower;
    }
    EXPECT_EQ(KeyNames::Key("leftcontrol"), KeyCode::LeftControl);
    EXPECT_EQ(KeyNames::Pad("rightbumper"), PadButton::RightBumper);
    EXPECT_EQ(KeyNames::Stick("LeftY"), PadAxis::LeftY);
    // Mouse buttons count from zero in code but from one in the numbered names: "Button8" is index
    // 7, and "Button9" is past the end.
    EXPECT_EQ(KeyNames::Mouse("Left"), 0);
    EXPECT_EQ(KeyNames::Mouse("Button8"), 7);
    // Names must match in full apart from case: spaces are not trimmed and short forms such as
    // "Ctrl" are not accepted.
    for (const char* unknown : {"", "Kay", "Ctrl", " J", "J ", "Num10", "F13"})
        EXPECT_FALSE(KeyNames::Key(unknown)) << "'" << unknown << "'";
    EXPECT_FALSE(KeyNames::Pad("Z"));
    EXPECT_FALSE(KeyNames::Mouse("Button9"));
    // None has no name, so "no key" can never be written out as if it were a binding.
    EXPECT_TRUE(KeyNames::Name(KeyCode::None).empty());
}

TEST(InputBindingsRead, ADocumentBecomesAMapAndABadEntryIsLeftOut) {
    const char* doc = R"({
        "buttons": {
            "Fire": {"keys": ["K", "k"], "mouse": ["Right"], "pad": ["Y"]},
            "Broken": {"keys": ["NoSuchKey"]}
        },
        "axes": {
            "Steer": {"negative": ["Q"], "positive": ["E"], "padPositive": ["DpadRight"],
                      "stick": "RightX", "invertStick": true, "deadZone": 0.3,
                      "sensitivity": 5, "gravity": 2, "snap": false}
        }
    })";
    LogCapture log;
    InputMap map;
    // The return value counts problems, so one bad button gives 1 even though the rest of the
    // document was read.
    EXPECT_EQ(InputBindings::Read(doc, "test.json", map), 1);
    EXPECT_TRUE(log.Contains("test.json: button 'Broken': unknown key name 'NoSuchKey'"));
    // The failed entry is absent altogether; it does not stay behind as a button with no controls.
    EXPECT_EQ(map.FindButton("Broken"), nullptr);

    const ButtonBinding* fire = map.FindButton("Fire");
    ASSERT_NE(fire, nullptr);
    // "K" and "k" name the same key, so only one is kept.
    EXPECT_EQ(fire->keys, std::vector<KeyCode>{KeyCode::K}) << "repeats are dropped";
    EXPECT_EQ(fire->mouseButtons, std::vector<int>{1});
    EXPECT_EQ(fire->padButtons, std::vector<PadButton>{PadButton::Y});
    const AxisBinding* steer = map.FindAxis("Steer");
    ASSERT_NE(steer, nullptr);
    EXPECT_EQ(steer->negativeKeys, std::vector<KeyCode>{KeyCode::Q});
    EXPECT_EQ(steer->positivePadButtons, std::vector<PadButton>{PadButton::DpadRight});
    EXPECT_TRUE(steer->usePadAxis);
    EXPECT_EQ(steer->padAxis, PadAxis::RightX);
    EXPECT_TRUE(steer->invertPadAxis);
    EXPECT_FLOAT_EQ(steer->deadZone, 0.3f);
    EXPECT_FLOAT_EQ(steer->sensitivity, 5);
    EXPECT_FLOAT_EQ(steer->gravity, 2);
    EXPECT_FALSE(steer->snap);
    EXPECT_TRUE(KeyFires(map, KeyCode::K, "Fire"));

    // Each unusable document counts as one problem and adds nothing to the map. "[1, 2]" is valid
    // JSON, but its root is not an object.
    for (const char* garbage : {"", "[1, 2]", "{\"buttons\": ", "nonsense"}) {
        InputMap empty;
        EXPECT_EQ(InputBindings::Read(garbage, "g.json", empty), 1) << garbage;
        EXPECT_TRUE(empty.buttons.empty() && empty.axes.empty());
    }
}

TEST(InputBindingsOverride, AGoodEntryReplacesOnlyTheListsItGives) {
    InputMap map = TestSupport::TestInputMap();
    // Override edits the map it is given, so the defaults are copied first for the comparisons
    // below.
    const InputMap before = map;
    EXPECT_EQ(InputBindings::Override(R"({"buttons": {"Fire1": {"keys": ["K"]}},
                                          "axes": {"Vertical": {"positive": ["I"]}}})",
                                      "mine.json", map),
              0);
    const ButtonBinding& fire = *map.FindButton("Fire1");
    // A list that is given replaces the old one instead of adding to it.
    EXPECT_EQ(fire.keys, std::vector<KeyCode>{KeyCode::K});
    // Lists the entry does not mention, here mouse and pad, keep their earlier contents.
    EXPECT_EQ(fire.mouseButtons, before.FindButton("Fire1")->mouseButtons);
    EXPECT_EQ(fire.padButtons, before.FindButton("Fire1")->padButtons);
    EXPECT_EQ(map.FindAxis("Vertical")->positiveKeys, std::vector<KeyCode>{KeyCode::I});
    // The two directions of an axis are separate lists, so rebinding one leaves the other alone.
    EXPECT_EQ(map.FindAxis("Vertical")->negativeKeys, before.FindAxis("Vertical")->negativeKeys);
    EXPECT_TRUE(SameButton(*map.FindButton("Jump"), *before.FindButton("Jump")));
    EXPECT_TRUE(KeyFires(map, KeyCode::K, "Fire1"));
    EXPECT_FALSE(KeyFires(map, KeyCode::J, "Fire1")) << "the old key is no longer bound";
}

TEST(InputBindingsOverride, ABadEntryIsLoggedAndItsActionKeepsItsDefaults) {
    struct Case {
        const char* doc;
        const char* logged;
    };
    // Each document holds exactly one fault, so each must count as one problem. The cases cover
    // unknown names, wrong value types, misspelt fields, actions missing from the section,
    // repeated entries, controls held by another action, and axis values out of range.
    // "Horizontal" is refused under buttons because it exists only as an axis. A plain number such
    // as 75 is refused because keys are given by name.
    const Case cases[] = {
        {R"({"buttons": {"Fire1": {"keys": ["Kay"]}}})", "button 'Fire1': unknown key name 'Kay'"},
        {R"({"buttons": {"Fire1": {"pad": ["Triangle"]}}})",
         "button 'Fire1': unknown pad button name 'Triangle'"},
        {R"({"buttons": {"Fire1": {"mouse": ["Thumb"]}}})",
         "button 'Fire1': unknown mouse button name 'Thumb'"},
        {R"({"buttons": {"Fire1": {"keys": "K"}}})",
         "button 'Fire1': 'keys' must be a list of key names"},
        {R"({"buttons": {"Fire1": {"keys": [75]}}})",
         "button 'Fire1': 'keys' must be a list of key names"},
        {R"({"buttons": {"Fire1": {"kyes": ["K"]}}})", "button 'Fire1': unknown field 'kyes'"},
        {R"({"buttons": {"Fire1": ["K"]}})", "button 'Fire1': the entry must be an object"},
        {R"({"buttons": {"Punch": {"keys": ["K"]}}})", "unknown action: button 'Punch'"},
        {R"({"buttons": {"Horizontal": {"keys": ["K"]}}})", "unknown action: button 'Horizontal'"},
        {R"({"buttons": {"Fire1": {"keys": ["K"]}, "Fire1": {"keys": ["L"]}}})",
         "button 'Fire1': listed twice"},
        {R"({"buttons": {"Fire1": {"keys": ["K"], "keys": ["L"]}}})",
         "button 'Fire1': listed twice"},
        {R"({"buttons": {"Fire1": {"keys": ["K"]}}, "buttons": {"Jump": {"keys": ["L"]}}})",
         "section 'buttons' listed twice"},
        {R"({"buttons": {"Fire1": {"keys": ["Space"]}}})",
         "button 'Fire1': key Space is already bound to 'Jump'"},
        {R"({"buttons": {"Fire1": {"keys": ["W"]}}})",
         "button 'Fire1': key W is already bound to 'Vertical'"},
        {R"({"buttons": {"Fire1": {"pad": ["A"]}}})",
         "button 'Fire1': pad button A is already bound to 'Jump'"},
        {R"({"axes": {"Horizontal": {"positive": ["J"]}}})",
         "axis 'Horizontal': key J is already bound to 'Fire1'"},
        {R"({"axes": {"Horizontal": {"stick": "Sideways"}}})",
         "axis 'Horizontal': unknown stick name 'Sideways'"},
        {R"({"axes": {"Horizontal": {"deadZone": 2}}})",
         "axis 'Horizontal': 'deadZone' must be a number from 0 to 0.99"},
        {R"({"axes": {"Horizontal": {"snap": "yes"}}})",
         "axis 'Horizontal': 'snap' must be true or false"},
    };
    const InputMap defaults = TestSupport::TestInputMap();
    for (const Case& c : cases) {
        LogCapture log;
        // A new copy for each case keeps one document's effects from showing up in the next.
        InputMap map = defaults;
        EXPECT_EQ(InputBindings::Override(c.doc, "mine.json", map), 1) << c.doc;
        EXPECT_TRUE(log.Contains(std::string("mine.json: ") + c.logged)) << c.doc;
        // Every binding is compared, not just the one named, so a refusal that disturbs another
        // action also fails. Matching by index requires Override to keep the order of the map.
        for (std::size_t i = 0; i < defaults.buttons.size(); ++i)
            EXPECT_TRUE(SameButton(map.buttons[i], defaults.buttons[i])) << c.doc;
        for (std::size_t i = 0; i < defaults.axes.size(); ++i)
            EXPECT_TRUE(SameAxis(map.axes[i], defaults.axes[i])) << c.doc;
    }
}

TEST(InputBindingsOverride, GoodEntriesNextToBadOnesStillApply) {
    LogCapture log;
    InputMap map = TestSupport::TestInputMap();
    // The three problems are Jump's unknown key, the unknown action Dance and the unknown section.
    // None of them holds back Fire1's new key.
    const int problems = InputBindings::Override(
        R"({"buttons": {"Fire1": {"keys": ["K"]}, "Jump": {"keys": ["Kay"]}, "Dance": {}},
            "extras": {}})",
        "mine.json", map);
    EXPECT_EQ(problems, 3);
    EXPECT_TRUE(log.Contains("unknown section 'extras'; ignored"));
    EXPECT_TRUE(log.Contains("unknown action: button 'Dance'; ignored"));
    EXPECT_TRUE(
        log.Contains("button 'Jump': unknown key name 'Kay'; it keeps its default controls"));
    EXPECT_TRUE(KeyFires(map, KeyCode::K, "Fire1"));
    // Jump still answers to Space, because its whole entry was refused.
    EXPECT_TRUE(KeyFires(map, KeyCode::Space, "Jump"));
}

TEST(InputBindingsOverride, ControlsCanSwapButTheLaterOfTwoClaimsOnAKeyIsRefused) {
    InputMap swapped = TestSupport::TestInputMap();
    // Space belongs to Jump by default, but Jump gives it up in the same document. Conflicts
    // therefore have to be judged with all entries applied; checking Fire1 alone against the
    // defaults would refuse a valid swap.
    EXPECT_EQ(InputBindings::Override(
                  R"({"buttons": {"Fire1": {"keys": ["Space"]}, "Jump": {"keys": ["J"]}}})",
                  "swap.json", swapped),
              0);
    EXPECT_TRUE(KeyFires(swapped, KeyCode::Space, "Fire1"));
    EXPECT_TRUE(KeyFires(swapped, KeyCode::J, "Jump"));

    LogCapture log;
    InputMap both = TestSupport::TestInputMap();
    // Both entries ask for K. Fire1 comes first and keeps it; Flying is refused and goes back to
    // its default F, which counts as one problem.
    EXPECT_EQ(InputBindings::Override(
                  R"({"buttons": {"Fire1": {"keys": ["K"]}, "Flying": {"keys": ["K"]}}})",
                  "both.json", both),
              1);
    EXPECT_TRUE(log.Contains("button 'Flying': key K is already bound to 'Fire1'"));
    EXPECT_TRUE(KeyFires(both, KeyCode::K, "Fire1"));
    EXPECT_FALSE(KeyFires(both, KeyCode::K, "Flying"));
    EXPECT_TRUE(KeyFires(both, KeyCode::F, "Flying"));

    // Undoing one change can bring back a default another change took: both are undone.
    LogCapture chain;
    // Jump takes J, and Fire1 takes Space and F. F is still Flying's, so Fire1 is refused and gets
    // its default J back. That J now clashes with Jump's new key, so Jump is undone too and
    // returns to Space. This makes two problems, and a single pass over the entries would miss the
    // second.
    InputMap chained = TestSupport::TestInputMap();
    EXPECT_EQ(InputBindings::Override(R"({"buttons": {"Jump": {"keys": ["J"]},
                                                       "Fire1": {"keys": ["Space", "F"]}}})",
                                      "chain.json", chained),
              2);
    EXPECT_TRUE(KeyFires(chained, KeyCode::J, "Fire1"));
    EXPECT_TRUE(KeyFires(chained, KeyCode::Space, "Jump"));
    // Flying was not in the document and keeps F all along.
    EXPECT_TRUE(KeyFires(chained, KeyCode::F, "Flying"));
}

TEST(InputBindingsOverride, AnUnreadableFileKeepsEveryDefault) {
    // The samples are an empty text, a document cut off halfway, and two valid JSON values that
    // are not objects. Each counts as one problem for the whole file.
    for (const char* garbage : {"", "{\"buttons\": {\"Fire1\": ", "[]", "42"}) {
        LogCapture log;
        InputMap map = TestSupport::TestInputMap();
        EXPECT_EQ(InputBindings::Override(garbage, "mine.json", map), 1) << garbage;
        EXPECT_TRUE(log.Contains("mine.json: cannot read the bindings")) << garbage;
        EXPECT_TRUE(log.Contains("the default controls stay")) << garbage;
        // A real key press shows that the defaults still work, beyond the log saying so.
        EXPECT_TRUE(KeyFires(map, KeyCode::J, "Fire1"));
    }
}

}  // namespace
