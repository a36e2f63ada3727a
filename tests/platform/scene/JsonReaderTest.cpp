/*
 * Pins down which JSON texts JsonReader accepts, the values and positions it yields, and where its
 * limits lie. Good texts are parsed and the resulting tree inspected; bad ones must throw
 * DataError. The caps on values and depth are also tried on parseWithinLimits, which reports them
 * as JsonLimitError.
 */
#include "platform/scene/JsonReader.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonLimits.h"

#include <gtest/gtest.h>

namespace zk {

TEST(JsonReaderTest, ValuesKeepTheirPositionsAndOrder) {
    const JsonValue v = JsonReader::parse("\xEF\xBB\xBF{\"b\": [1, -2.5e1],\r\n \"\xc3\xa9t\xc3\xa9\": \"x\", \"a\": null}", "f");
    ASSERT_TRUE(v.isObject());
    ASSERT_EQ(v.members.size(), 3u);
    EXPECT_EQ(v.members[0].key, "b"); // file order, not sorted
    const JsonValue& b = v.members[0].value;
    EXPECT_EQ(b.pos.line, 1);
    // The byte order mark takes up no column: the brace is column 1 and the bracket column 7.
    EXPECT_EQ(b.pos.column, 7);
    EXPECT_TRUE(b.items[0].integral);
    // -2.5e1 equals a whole number, but being written with a fraction and exponent makes it a
    // float.
    EXPECT_FALSE(b.items[1].integral);
    EXPECT_EQ(b.items[1].number, -25.0);
    EXPECT_EQ(b.items[1].typeName(), std::string("float"));
    // columns count characters, so "été" is three wide
    const JsonValue* x = v.get("\xc3\xa9t\xc3\xa9");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->pos.line, 2);
    // Counting bytes would give 11, as each é takes two.
    EXPECT_EQ(x->pos.column, 9);
    EXPECT_TRUE(v.get("a")->isNull());
}

TEST(JsonReaderTest, EscapesBecomeUtf8) {
    // The raw string leaves the escapes for the reader to decode. The last two in the second
    // string are a surrogate pair and must join into one four-byte character.
    const JsonValue v = JsonReader::parse(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20ac\ud83d\ude00", "\u0000"])", "f");
    EXPECT_EQ(v.items[0].string, "\"\\/\b\f\n\r\t");
    EXPECT_EQ(v.items[1].string, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    // Built by length, because a plain literal would end at the zero byte and compare as empty.
    EXPECT_EQ(v.items[2].string, std::string(1, '\0'));
}

TEST(JsonReaderTest, RefusesWhatJsonDoesNotAllow) {
    // The byte sequences are an overlong zero, an encoded surrogate and a code point above
    // U+10FFFF; the escaped case is a high surrogate without its low half.
    const char* bad[] = {"{\"a\": 1,}", "[1,]", "// c\n{}", "'a'", "[+1]", "[.5]", "[1.]", "[1e]", "NaN", "[\"\xc0\x80\"]",
                         "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]", "[\"\\ud800\\u0041\"]", "{1: 2}", "[1 2]", "\"a"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        EXPECT_THROW(JsonReader::parse(b, "f"), DataError);
    }
}

// The bytes cap let 64 MiB of "0," make 3.5 GB of values; the count of values is capped too, for
// our reader and for the files read with nlohmann's (animators, materials).
TEST(JsonReaderTest, ADocumentMakesNoMoreValuesThanTheCap) {
    auto zeros = [](std::size_t n) {
        std::string s = "[";
        for (std::size_t i = 0; i < n; ++i) s += i ? ",0" : "0";
        return s + "]";
    };
    // The array counts as a value itself, so one zero fewer than the cap fills it exactly.
    EXPECT_EQ(JsonReader::parse(zeros(JsonReader::kMaxValues - 1), "f").items.size(), JsonReader::kMaxValues - 1);
    try {
        JsonReader::parse(zeros(JsonReader::kMaxValues), "f");
        ADD_FAILURE() << "one value too many was read";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 524288 values in one document"), std::string::npos) << e.what();
    }
    EXPECT_EQ(parseWithinLimits(zeros(JsonReader::kMaxValues - 1)).size(), JsonReader::kMaxValues - 1);
    EXPECT_THROW(parseWithinLimits(zeros(JsonReader::kMaxValues)), JsonLimitError);
    // The brackets balance, so depth is the only thing wrong with this text.
    const std::string deep = std::string(JsonReader::kMaxDepth + 1, '[') + std::string(JsonReader::kMaxDepth + 1, ']');
    EXPECT_THROW(parseWithinLimits(deep), JsonLimitError);
    EXPECT_THROW(JsonReader::parse(deep, "f"), DataError);
}

} // namespace zk
