// Writer layout and writer/reader round trips of the MS-NRBF object model.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "serialization/StreamBuilder.h"

using namespace Engine::Serialization;
using SerializationTest::StreamBuilder;

namespace {

// Builds object graphs in a Document, writes them with WriteNrbf and, where the write should
// succeed, reads the bytes back with ReadNrbf. Two tests also compare the output with a stream
// spelled out through StreamBuilder, which catches mistakes that writer and reader might share.
// The reader learns from ReadOptions which classes and members to expect, so those lists have to
// match the graph that was written. Graph nodes are raw pointers obtained from the Document, which
// stays in scope while they are used.
const std::string kLib = "Demo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Describes to the reader the two classes that BuildBox creates, with the same members in the same
// order. A change to the members in BuildBox has to be made here and in the expected bytes of
// WritesFormatterLayout too.
ReadOptions BoxOptions() {
    ReadOptions o;
    o.classes.push_back({"Demo.Box",
                         false,
                         "Demo",
                         {{"label", MemberType::String()},
                          {"items", MemberType::Class("Demo.Item[]", kLib)},
                          {"count", MemberType::Primitive(PrimitiveType::Int32)}}});
    o.classes.push_back(
        {"Demo.Item", false, "Demo", {{"value", MemberType::Primitive(PrimitiveType::Int32)}}});
    o.arrayElementClasses = {"Demo.Item"};
    return o;
}

// The null between two items of one class lets the layout test see a null element and the second
// item reusing the first one's metadata. count is 2 while the array length is 3, so mixing up the
// two would show.
Object* BuildBox(Document& doc) {
    Object* box = doc.NewClass("Demo.Box", kLib);
    Object* items = doc.NewObjectArray(MemberType::Class("Demo.Item", kLib));
    Object* a = doc.NewClass("Demo.Item", kLib);
    a->Add("value", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(-7));
    Object* b = doc.NewClass("Demo.Item", kLib);
    b->Add("value", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(300));
    items->elements = {Value::Ref(a), Value::Null(), Value::Ref(b)};
    box->Add("label", MemberType::String(), Value::String("hi"))
        .Add("items", MemberType::Class("Demo.Item[]", kLib), Value::Ref(items))
        .Add("count", MemberType::Primitive(PrimitiveType::Int32), Value::Int32(2));
    return box;
}

}  // namespace

// The record order, ids and library placement that the .NET formatter uses: breadth-first,
// library record just before its first user, strings inline, class metadata once.
TEST(NrbfWriter, WritesFormatterLayout) {
    Document doc;
    WriteResult written = WriteNrbf(*BuildBox(doc));
    ASSERT_TRUE(written.ok()) << written.error;

    StreamBuilder expected;
    // Ids follow the order in which things are first mentioned: root 1, library 2, string 3, array
    // 4, then the two items 5 and 6. A change in the visiting order shifts the numbers below.
    expected.Header().Library(2, kLib);
    expected.U8(5).I32(1).Str("Demo.Box").I32(3).Str("label").Str("items").Str("count");
    // One type tag per member (string, class, primitive), then the details that only the last two
    // need: class name and library id for items, the Int32 tag 8 for count. The closing 2 is the
    // library of Demo.Box itself.
    expected.Bytes({1, 4, 0}).Str("Demo.Item[]").I32(2).U8(8).I32(2);
    // Values follow in member order without names. The string brings its own record and id, items
    // is only a reference to id 4, and count is four bare bytes because its type is already
    // declared.
    expected.U8(6).I32(3).Str("hi").U8(9).I32(4).I32(2);
    expected.U8(7).I32(4).U8(0).I32(1).I32(3).U8(4).Str("Demo.Item").I32(2);
    expected.U8(9).I32(5).U8(10).U8(9).I32(6);
    expected.U8(5).I32(5).Str("Demo.Item").I32(1).Str("value").Bytes({0, 8}).I32(2).I32(-7);
    // The second Demo.Item points to id 5 for its metadata, so only its own id and the value 300
    // are written.
    expected.U8(1).I32(6).I32(5).I32(300);
    expected.End();
    EXPECT_EQ(written.bytes, expected.bytes);

    ReadResult read = ReadNrbf(written.bytes, BoxOptions());
    ASSERT_TRUE(read.ok()) << read.error;
    const Object& root = *read.root();
    EXPECT_EQ(root.className, "Demo.Box");
    EXPECT_EQ(root.library, kLib);
    EXPECT_EQ(root.FindMember("label")->value.text, "hi");
    EXPECT_EQ(root.FindMember("count")->value.AsInt32(), 2);
    const Object* items = root.FindMember("items")->value.object;
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->elements.size(), 3u);
    EXPECT_EQ(items->elements[0].object->FindMember("value")->value.AsInt32(), -7);
    EXPECT_TRUE(items->elements[1].IsNull());
    EXPECT_EQ(items->elements[2].object->FindMember("value")->value.AsInt32(), 300);
}

TEST(NrbfWriter, NullRunsUseTheShortestRecord) {
    // A lone null takes one byte, 2 to 255 nulls take a tag and a one-byte count, and longer runs
    // take a tag and a 32-bit count, low byte first. 255 and 256 sit on either side of that limit;
    // 70000 is 0x11170, hence 70 11 01 00.
    struct Case {
        std::size_t nulls;
        std::vector<std::uint8_t> record;
    };
    const Case cases[] = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0x00, 0x01, 0x00, 0x00}},
        {70000, {14, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        Document doc;
        Object* array = doc.NewObjectArray(MemberType::Object());
        // The added elements are default Values, which the writer has to treat as nulls. The Int32
        // pushed after them ends the run.
        array->elements.resize(c.nulls);
        array->elements.push_back(Value::Int32(5));
        WriteResult written = WriteNrbf(*array);
        ASSERT_TRUE(written.ok()) << written.error;
        StreamBuilder expected;
        expected.Header().U8(16).I32(1).I32(static_cast<std::int32_t>(c.nulls + 1));
        expected.bytes.insert(expected.bytes.end(), c.record.begin(), c.record.end());
        // The first 8 marks a typed primitive record and the second says Int32. An element of an
        // Object array carries its own type because the array declares none.
        expected.U8(8).U8(8).I32(5).End();
        EXPECT_EQ(written.bytes, expected.bytes) << c.nulls << " nulls";

        ReadOptions options;
        // 131072 elements, enough for the largest case of 70001.
        options.limits.maxElements = 1u << 17;
        ReadResult read = ReadNrbf(written.bytes, options);
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.root()->elements.size(), c.nulls + 1);
        // The last null and the value after it are where a run count that is off by one would
        // show.
        EXPECT_TRUE(read.root()->elements[c.nulls - 1].IsNull());
        EXPECT_EQ(read.root()->elements[c.nulls].AsInt32(), 5);
    }
}

TEST(NrbfWriter, RejectsValuesThatDoNotFitTheirDeclaredType) {
    Document doc;
    Object* o = doc.NewClass("Demo.Item", kLib);
    // Each object in this test is written as its own root and refers to no other, so a failure can
    // only come from its one bad member.
    o->Add("value", MemberType::Primitive(PrimitiveType::Int32), Value::String("seven"));
    EXPECT_FALSE(WriteNrbf(*o).ok());

    Object* s = doc.NewClass("Demo.Item", kLib);
    s->Add("name", MemberType::String(), Value::Int32(1));
    EXPECT_FALSE(WriteNrbf(*s).ok());

    Object* u = doc.NewClass("Demo.Item", kLib);
    // C3 opens a two-byte UTF-8 sequence but 28 is no continuation byte, so the value is refused
    // for its content although its kind matches the member.
    u->Add("name", MemberType::String(), Value::String(std::string("\xC3\x28", 2)));
    EXPECT_FALSE(WriteNrbf(*u).ok());
}

// Everything the model can express survives a write and a read, and writing the read graph
// again gives the same bytes.
TEST(NrbfRoundTrip, EveryValueKindSurvives) {
    Document doc;
    Object* node = doc.NewClass("Demo.Node", "");
    Object* other = doc.NewClass("Demo.Node", "");
    Object* boxed = doc.NewObjectArray(MemberType::Object());
    // Positions matter: the checks below use index 9 for the Single, 15 for the string and 16 for
    // the reference, and the loop covers the primitives at 0 to 14. Negative small integers are
    // passed sign-extended, so -2 goes in as FFFFFFFFFFFFFFFE.
    boxed->elements = {
        Value::Boolean(true),
        Value::FromPrimitive(PrimitiveType::Byte, 200),
        Value::FromPrimitive(PrimitiveType::Char, 0x20AC),  // euro sign, 3 UTF-8 bytes
        Value::Decimal("-12.50"),
        Value::Double(-0.1),
        Value::FromPrimitive(PrimitiveType::Int16, static_cast<std::uint64_t>(-2)),
        Value::Int32(std::numeric_limits<std::int32_t>::min()),
        Value::Int64(std::numeric_limits<std::int64_t>::max()),
        Value::FromPrimitive(PrimitiveType::SByte, static_cast<std::uint64_t>(-100)),
        Value::Single(0.6f),
        Value::FromPrimitive(PrimitiveType::TimeSpan, 123456789),
        Value::FromPrimitive(PrimitiveType::DateTime, 0x48D1234567890000ull),
        Value::FromPrimitive(PrimitiveType::UInt16, 65535),
        Value::FromPrimitive(PrimitiveType::UInt32, 4000000000u),
        Value::FromPrimitive(PrimitiveType::UInt64, ~0ull),
        Value::String("text"),
        Value::Ref(node),  // cycle back to the root
    };
    Object* words = doc.NewObjectArray(MemberType::String());
    // 300 bytes need a two-byte length prefix, since one byte reaches only to 127. The last string
    // is three Cyrillic letters in six bytes, so its length has to count bytes and not characters.
    words->elements = {Value::String(std::string(300, 'w')), Value::Null(),
                       Value::String("\xD0\x9F\xD1\x80\xD0\xB8")};
    Object* floats = doc.NewPrimitiveArray(PrimitiveType::Single);
    floats->elements = {Value::Single(1.5f), Value::Single(-3.25f)};
    Object* jagged = doc.NewObjectArray(MemberType::PrimitiveArray(PrimitiveType::Single));
    // The same array stands at both ends, so the reader must return one object for the two
    // references and not two equal copies.
    jagged->elements = {Value::Ref(floats), Value::Null(), Value::Ref(floats)};

    // Gives both nodes the same member names, types and order, so one class description serves
    // both. The nodes point at each other and share boxed, words and jagged, which puts cycles and
    // shared objects in one graph. The letter lies above U+FFFF and takes four UTF-8 bytes.
    auto addMembers = [&](Object* n, Object* next, const char* name) {
        n->Add("next", MemberType::Object(), Value::Ref(next))
            .Add("name", MemberType::String(), Value::String(name))
            .Add("boxed", MemberType::ObjectArray(), Value::Ref(boxed))
            .Add("words", MemberType::StringArray(), Value::Ref(words))
            .Add("jagged", MemberType::Object(), Value::Ref(jagged))
            .Add("flag", MemberType::Primitive(PrimitiveType::Boolean), Value::Boolean(false))
            .Add("letter", MemberType::Primitive(PrimitiveType::Char),
                 Value::FromPrimitive(PrimitiveType::Char, 0x1F437));
    };
    addMembers(node, other, "first");
    addMembers(other, node, "second");

    WriteResult written = WriteNrbf(*node);
    ASSERT_TRUE(written.ok()) << written.error;

    ReadOptions options;
    std::vector<std::pair<std::string, MemberType>> members;
    // Copying the list from the written node keeps the reader's description in step with
    // addMembers.
    for (const Member& m : node->members) {
        members.emplace_back(m.name, m.type);
    }
    options.classes.push_back({"Demo.Node", true, "", members});
    ReadResult read = ReadNrbf(written.bytes, options);
    ASSERT_TRUE(read.ok()) << read.error;

    const Object& root = *read.root();
    const Object* second = root.FindMember("next")->value.object;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FindMember("name")->value.text, "second");
    EXPECT_EQ(second->FindMember("next")->value.object, &root);
    EXPECT_EQ(root.FindMember("letter")->value.bits, 0x1F437u);
    const Object* readBoxed = root.FindMember("boxed")->value.object;
    ASSERT_EQ(readBoxed, second->FindMember("boxed")->value.object);  // shared, not copied
    ASSERT_EQ(readBoxed->elements.size(), boxed->elements.size());
    // i + 2 stops before the string and the reference, which are not primitives and have their own
    // checks below. Raw bits are compared, so the Double and the Single must come back without any
    // rounding.
    for (std::size_t i = 0; i + 2 < boxed->elements.size(); ++i) {
        const Value& want = boxed->elements[i];
        const Value& got = readBoxed->elements[i];
        EXPECT_EQ(got.kind, ValueKind::Primitive) << i;
        EXPECT_EQ(got.primitive, want.primitive) << i;
        EXPECT_EQ(got.bits, want.bits) << i;
        EXPECT_EQ(got.text, want.text) << i;
    }
    EXPECT_EQ(readBoxed->elements[15].text, "text");
    EXPECT_EQ(readBoxed->elements[16].object, &root);
    EXPECT_FLOAT_EQ(readBoxed->elements[9].AsSingle(), 0.6f);
    const Object* readWords = root.FindMember("words")->value.object;
    EXPECT_EQ(readWords->elements[0].text.size(), 300u);
    EXPECT_TRUE(readWords->elements[1].IsNull());
    const Object* readJagged = root.FindMember("jagged")->value.object;
    ASSERT_EQ(readJagged->elements.size(), 3u);
    EXPECT_EQ(readJagged->elements[0].object, readJagged->elements[2].object);
    EXPECT_FLOAT_EQ(readJagged->elements[0].object->elements[1].AsSingle(), -3.25f);

    WriteResult again = WriteNrbf(root);
    ASSERT_TRUE(again.ok()) << again.error;
    // Equal bytes also cover what the checks above leave out, such as the member order and the
    // flag values.
    EXPECT_EQ(again.bytes, written.bytes);
}
