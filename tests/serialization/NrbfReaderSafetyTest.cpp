// The reader against damaged, hostile and unexpected streams: each must give one clear error
// and never crash, over-allocate or build a class the caller did not ask for.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "serialization/StreamBuilder.h"

using namespace Engine::Serialization;
using SerializationTest::StreamBuilder;

namespace {

// The full assembly name as it appears in a stream. ItemShape() expects just "Demo", the part
// before the first comma.
const std::string kLib = "Demo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The one class the reader is told to expect, with a number, a Boolean array and a free object
// reference as members. The false marks it as a user class that must come with a library; the
// depth test uses true for a class without one.
ClassShape ItemShape() {
    return {"Demo.Item",
            false,
            "Demo",
            {{"value", MemberType::Primitive(PrimitiveType::Int32)},
             {"tags", MemberType::PrimitiveArray(PrimitiveType::Boolean)},
             {"link", MemberType::Object()}}};
}

// Demo.Item is the only class allowed, so any other class name in a stream has to be refused.
ReadOptions ItemOptions() {
    ReadOptions o;
    o.classes = {ItemShape()};
    return o;
}

// Header, library 2, Item id 1 {value, tags -> ref 3, link}; the tail is supplied by the case.
StreamBuilder ItemPrefix() {
    StreamBuilder s;
    s.Header().Library(2, kLib);
    // Opens the Item record: its object id, class name, member count and the three member names in
    // the order of ItemShape().
    s.U8(5).I32(1).Str("Demo.Item").I32(3).Str("value").Str("tags").Str("link");
    // The first three numbers are the kinds of the members, the next two say Int32 for value and
    // Boolean for the elements of tags. The object member needs no such detail. The library id 2
    // closes the description, and the member values must follow.
    s.Bytes({0, 7, 2, 8, 1}).I32(2);
    return s;
}

// The stream the damage tests start from. The member values are 42, a reference to object 3 and
// null. Array 3 with {true, false} comes only after the reference to it, so the reader has to
// resolve references to later objects.
std::vector<std::uint8_t> ValidItem() {
    StreamBuilder s = ItemPrefix();
    s.I32(42).U8(9).I32(3).U8(10);
    s.U8(15).I32(3).I32(2).U8(1).Bytes({1, 0});
    s.End();
    return s.bytes;
}

}  // namespace

// Shows that the fixture is accepted. Without this, the rejections in the other tests could come
// from a mistake in the fixture itself.
TEST(NrbfReader, ReadsTheValidFixture) {
    ReadResult r = ReadNrbf(ValidItem(), ItemOptions());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.root()->FindMember("value")->value.AsInt32(), 42);
    const Object* tags = r.root()->FindMember("tags")->value.object;
    ASSERT_NE(tags, nullptr);
    ASSERT_EQ(tags->elements.size(), 2u);
    EXPECT_TRUE(tags->elements[0].AsBoolean());
    EXPECT_FALSE(tags->elements[1].AsBoolean());
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    const std::vector<std::uint8_t> full = ValidItem();
    // Covers every proper prefix, from the empty stream to the one that lacks only the last byte.
    // Each must give an error with the reader's prefix and no half-built document.
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
        ReadResult r = ReadNrbf(cut, ItemOptions());
        EXPECT_FALSE(r.ok()) << "prefix of " << n << " bytes was accepted";
        EXPECT_NE(r.error.find("NRBF stream"), std::string::npos) << r.error;
        EXPECT_EQ(r.document, nullptr);
    }
}

// One damaged or unexpected stream per row, with a piece of the message it must give.
TEST(NrbfReader, RejectsMalformedAndUnexpectedStreams) {
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> bytes;
        const char* error;
        // Left empty by most rows; the limit rows use it to tighten one limit on top of
        // ItemOptions().
        std::function<void(ReadOptions&)> options = nullptr;
    };
    // Makes a row out of the valid Item prefix and a function that adds the rest. The function is
    // moved into the returned lambda, because it is called only later, when the row runs.
    auto tail = [](std::function<void(StreamBuilder&)> f) {
        return [f = std::move(f)] {
            StreamBuilder s = ItemPrefix();
            f(s);
            return s.bytes;
        };
    };
    const std::vector<Case> cases = {
        {"empty", [] { return std::vector<std::uint8_t>{}; }, "truncated"},
        {"garbage", [] { return std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '!'}; },
         "serialization header"},
        {"version 2",
         [] {
             // Written by hand instead of with Header(), because the major version has to be 2
             // here.
             StreamBuilder s;
             s.U8(0).I32(1).I32(-1).I32(2).I32(0).End();
             return s.bytes;
         },
         "version"},
        {"unexpected class",
         [] {
             StreamBuilder s;
             s.Header().Library(2, kLib).U8(5).I32(1).Str("Evil.Payload").I32(0).I32(2).End();
             return s.bytes;
         },
         "unexpected class 'Evil.Payload'"},
        {"system class not expected",
         [] {
             StreamBuilder s;
             s.Header().U8(4).I32(1).Str("System.Diagnostics.Process").I32(0).End();
             return s.bytes;
         },
         "unexpected class"},
        {"user class sent as system class",
         [] {
             // The name is an expected one, but this record type carries no library. A matching
             // name alone must not be enough.
             StreamBuilder s;
             s.Header().U8(4).I32(1).Str("Demo.Item").I32(3).End();
             return s.bytes;
         },
         "expected in a user library"},
        {"wrong member count",
         [] {
             // The stream ends right after the count. The expected message thus shows that the
             // count is compared with the shape before any member name is read.
             StreamBuilder s;
             s.Header().Library(2, kLib).U8(5).I32(1).Str("Demo.Item").I32(1000000).End();
             return s.bytes;
         },
         "has 1000000 members, expected 3"},
        {"member of another type",
         [] {
             StreamBuilder s;
             s.Header().Library(2, kLib);
             s.U8(5).I32(1).Str("Demo.Item").I32(3).Str("value").Str("tags").Str("link");
             // Differs from the valid prefix in one number, 9 in place of 8, which declares value
             // as Int64.
             s.Bytes({0, 7, 2, 9, 1}).I32(2).End();
             return s.bytes;
         },
         "member 'value' of class 'Demo.Item' is Int64, expected Int32"},
        {"unknown member",
         [] {
             StreamBuilder s;
             s.Header().Library(2, kLib);
             s.U8(5).I32(1).Str("Demo.Item").I32(3).Str("value").Str("tags").Str("command");
             s.Bytes({0, 7, 2, 8, 1}).I32(2).End();
             return s.bytes;
         },
         "unexpected member 'command'"},
        {"duplicated member",
         [] {
             StreamBuilder s;
             s.Header().Library(2, kLib);
             s.U8(5).I32(1).Str("Demo.Item").I32(3).Str("value").Str("value").Str("link");
             // The type list is adapted to the repeated name, with Int32 twice, so the duplicate
             // is the only thing wrong.
             s.Bytes({0, 0, 2, 8, 8}).I32(2).End();
             return s.bytes;
         },
         "unexpected member 'value'"},
        {"other library",
         [] {
             StreamBuilder s;
             s.Header().Library(2, "Other, Version=1.0.0.0");
             s.U8(5).I32(1).Str("Demo.Item").I32(3).Str("value").Str("tags").Str("link");
             s.Bytes({0, 7, 2, 8, 1}).I32(2).End();
             return s.bytes;
         },
         "expected 'Demo'"},
        {"unknown library",
         [] {
             StreamBuilder s;
             s.Header().U8(5).I32(1).Str("Demo.Item").I32(3).Str("value").Str("tags").Str("link");
             s.Bytes({0, 7, 2, 8, 1}).I32(9).End();
             return s.bytes;
         },
         "unknown library 9"},
        {"reference to a missing object",
         tail([](StreamBuilder& s) { s.I32(1).U8(9).I32(77).U8(10).End(); }), "missing object 77"},
        {"reference to an object of another kind",
         tail([](StreamBuilder& s) { s.I32(1).U8(9).I32(1).U8(10).End(); }),
         "does not hold the declared Boolean[]"},
        {"array of another primitive type", tail([](StreamBuilder& s) {
             // Object 3 exists and is an array, but of Int32. The reference in tags must be
             // checked against the element type too.
             s.I32(1).U8(9).I32(3).U8(10).U8(15).I32(3).I32(1).U8(8).I32(5).End();
         }),
         "does not hold the declared Boolean[]"},
        {"string in an array member",
         tail([](StreamBuilder& s) { s.I32(1).U8(6).I32(3).Str("x").U8(10).End(); }),
         "string where Boolean[] is declared"},
        {"duplicate object id", tail([](StreamBuilder& s) {
             // The array takes id 1, which the Item already has. If it were accepted, references
             // to 1 would be ambiguous.
             s.I32(1).U8(9).I32(1).U8(10).U8(15).I32(1).I32(0).U8(1).End();
         }),
         "reuses object id 1"},
        {"array longer than the stream", tail([](StreamBuilder& s) {
             // Announces 2147483632 Int32 elements with hardly any bytes behind them. The length
             // has to be checked against the remaining input before memory is set aside.
             s.I32(1).U8(9).I32(3).U8(10).U8(15).I32(3).I32(0x7FFFFFF0).U8(8).End();
         }),
         "longer than the remaining"},
        {"negative array length", tail([](StreamBuilder& s) {
             s.I32(1).U8(9).I32(3).U8(10).U8(15).I32(3).I32(-1).U8(1).End();
         }),
         "negative array length"},
        {"string length past the end",
         [] {
             StreamBuilder s;
             // The prefix stores seven bits per byte, lowest first: 127 + 127 * 128 + 3 * 16384 =
             // 65535 bytes announced, and two follow.
             s.Header().U8(12).I32(2).Bytes({0xFF, 0xFF, 0x03}).Bytes({'a', 'b'});
             return s.bytes;
         },
         "truncated"},
        {"length prefix over five bytes",
         [] {
             StreamBuilder s;
             // The fifth byte contributes 127 shifted left by 28 bits, which does not fit in 32
             // bits.
             s.Header().U8(12).I32(2).Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
             return s.bytes;
         },
         "invalid length prefix"},
        {"invalid UTF-8",
         [] {
             StreamBuilder s;
             // The length of 2 is correct, so only the content can fail: 0xC0 never occurs in
             // valid UTF-8.
             s.Header().U8(12).I32(2).Bytes({2, 0xC0, 0xAF}).End();
             return s.bytes;
         },
         "not valid UTF-8"},
        {"null run past the array end",
         [] {
             StreamBuilder s;
             // An array with three slots is followed by a run of four nulls, one more than it can
             // take.
             s.Header().U8(16).I32(1).I32(3).U8(13).U8(4).End();
             return s.bytes;
         },
         "passes the end"},
        {"null run in a class member", tail([](StreamBuilder& s) { s.I32(1).U8(13).U8(2).End(); }),
         "null run outside an array"},
        {"remote call record",
         [] {
             StreamBuilder s;
             s.Header().U8(21).I32(0).End();
             return s.bytes;
         },
         "unexpected record MethodCall"},
        {"no MessageEnd",
         [] {
             StreamBuilder s;
             s.Header().Library(2, kLib);
             return s.bytes;
         },
         "ends before MessageEnd"},
        {"missing root",
         [] {
             StreamBuilder s;
             // The header names object 5 as the root, while the only object in the stream has id
             // 1.
             s.Header(5).U8(16).I32(1).I32(0).End();
             return s.bytes;
         },
         "root object 5 is missing"},
        {"multi-dimensional array",
         [] {
             StreamBuilder s;
             s.Header().U8(7).I32(1).U8(2).I32(2).I32(2).I32(2).U8(2).End();
             return s.bytes;
         },
         "unsupported array shape"},
        {"unexpected array element class",
         [] {
             StreamBuilder s;
             // The class name appears as the element type of an array and not in a class record,
             // so the check for expected classes has to cover this place as well.
             s.Header().Library(2, kLib).U8(7).I32(1).U8(0).I32(1).I32(1).U8(4);
             s.Str("Evil.Payload").I32(2).U8(10).End();
             return s.bytes;
         },
         "unexpected array element type 'Evil.Payload'"},
        {"ClassWithId without metadata",
         [] {
             StreamBuilder s;
             // The record says it has the same layout as object 5, but no such object came before
             // it.
             s.Header().U8(1).I32(1).I32(5).End();
             return s.bytes;
         },
         "unknown class metadata 5"},
        {"too many elements",
         [] {
             StreamBuilder s;
             // A null run fills 100 slots with a few bytes, so the input size says little about
             // the memory needed. The element limit of 50 has to catch it.
             s.Header().U8(16).I32(1).I32(100).U8(14).I32(100).End();
             return s.bytes;
         },
         "array elements exceed the limit", [](ReadOptions& o) { o.limits.maxElements = 50; }},
        {"too many objects",
         [] {
             StreamBuilder s;
             s.Header();
             // Writes 20 strings with ids 2 to 21, twice the limit of 10 before the root array
             // even starts.
             for (int i = 0; i < 20; ++i) {
                 s.U8(6).I32(i + 2).Str("s");
             }
             s.U8(16).I32(1).I32(0).End();
             return s.bytes;
         },
         "more than 10 objects", [](ReadOptions& o) { o.limits.maxObjects = 10; }},
        {"input over the size limit", [] { return ValidItem(); }, "exceeds the limit",
         [](ReadOptions& o) { o.limits.maxInputBytes = 16; }},
        {"string reference amplification",
         [] {
             StreamBuilder s;
             // A string of 1000 bytes is stored once and then referenced from the other 39 slots.
             // Counted per use that is 40000 bytes, over the limit of 20000, although the stream
             // is small.
             s.Header().U8(17).I32(1).I32(40).U8(6).I32(2).Str(std::string(1000, 'x'));
             for (int i = 1; i < 40; ++i) {
                 s.U8(9).I32(2);
             }
             s.End();
             return s.bytes;
         },
         "string data exceeds the limit",
         [](ReadOptions& o) { o.limits.maxTotalStringBytes = 20000; }},
    };
    for (const Case& c : cases) {
        // Options are built anew for each row, so a tightened limit does not affect the next one.
        ReadOptions options = ItemOptions();
        if (c.options) {
            c.options(options);
        }
        ReadResult r = ReadNrbf(c.bytes(), options);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos)
            << c.name << ": got '" << r.error << "'";
    }
}

TEST(NrbfReader, NestingDepthIsBounded) {
    // Node{next: Object} records written inline inside each other.
    ReadOptions options;
    options.classes.push_back({"Demo.Node", true, "", {{"next", MemberType::Object()}}});
    options.limits.maxDepth = 8;
    // Builds a chain in which each node is the next member of the one before. Node 1 carries the
    // class description, later nodes refer back to it by id 1, and the null at the end closes the
    // innermost one.
    auto nested = [](int depth) {
        StreamBuilder s;
        s.Header().U8(4).I32(1).Str("Demo.Node").I32(1).Str("next").U8(2);
        for (int i = 2; i <= depth; ++i) {
            s.U8(1).I32(i).I32(1);
        }
        s.U8(10).End();
        return s.bytes;
    };
    // Eight nodes are exactly the allowed depth, so the limit is inclusive. The chain of 100000
    // must stop at the limit and not use up the call stack.
    ReadResult shallow = ReadNrbf(nested(8), options);
    EXPECT_TRUE(shallow.ok()) << shallow.error;
    ReadResult deep = ReadNrbf(nested(100000), options);
    EXPECT_FALSE(deep.ok());
    EXPECT_NE(deep.error.find("nested deeper than 8"), std::string::npos) << deep.error;
}

// Random mutations of a valid stream and pure noise: the reader must always come back with
// either a graph or a message (the sanitizers of the test build watch memory and UB).
TEST(NrbfReader, SurvivesRandomDamage) {
    const std::vector<std::uint8_t> valid = ValidItem();
    // The fixed seed makes every run produce the same streams, so a failing round can be repeated.
    std::mt19937 rng(1234);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes = valid;
        // One to four edits per round, each of which overwrites, removes or inserts a single byte.
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(rng());
                    break;
                case 1:
                    bytes.erase(bytes.begin() + static_cast<long>(at));
                    break;
                default:
                    bytes.insert(bytes.begin() + static_cast<long>(at),
                                 static_cast<std::uint8_t>(rng()));
            }
            // Keeps at least one byte, because the next edit takes a remainder by the size, and
            // that must not be zero.
            if (bytes.empty()) {
                bytes.push_back(0);
            }
        }
        ReadResult r = ReadNrbf(bytes, ItemOptions());
        // A result is either accepted with an empty error or refused with a message, never a
        // mixture of both.
        if (r.ok()) {
            ++accepted;
            EXPECT_TRUE(r.error.empty());
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 199, so the empty stream can occur too. Random bytes practically
        // never form a valid header, which is why rejection is demanded here and merely a clear
        // result above.
        std::vector<std::uint8_t> noise(rng() % 200);
        for (auto& b : noise) {
            b = static_cast<std::uint8_t>(rng());
        }
        EXPECT_FALSE(ReadNrbf(noise, ItemOptions()).ok());
    }
    // Some single-byte edits (the int value, a bool) keep the stream valid.
    EXPECT_GT(accepted, 0);
}
