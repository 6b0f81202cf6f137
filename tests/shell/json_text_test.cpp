// The state dump's and the trace's JSON text is the library's, byte for byte:
// scripts and teachers' tools read those files as they always were.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "shell/json_text.h"

namespace vetlan {
namespace {

using nlohmann::json;

TEST(JsonTextTest, WritesWhatTheLibraryWrites) {
    std::string everyByte;
    for (int c = 1; c < 128; ++c) everyByte += static_cast<char>(c);
    const json values[] = {
        json::object(),
        json::array(),
        json(nullptr),
        json{{"cells", json::array({json{{"index", 1}, {"label", "I"}, {"text", "-30000"}, {"hasValue", true}},
                                    json{{"index", 2}, {"label", ""}, {"hasValue", false}}})},
             {"deque", {{"count", 0}, {"elements", json::array()}}},
             {"empty", json::object()},
             {"message", nullptr}},
        json{{"text", everyByte}, {"кириллица", "Пропущена точка с запятой после оператора."}},
        json::array({-2147483648LL, 4294967295ULL, 0, 18446744073709551615ULL, true, false, "", "\"\\"}),
        json::array({json::array({json::array()}), json::object({{"b", 1}, {"a", 2}, {"A", 3}})}),
    };
    for (const json& v : values) {
        EXPECT_EQ(jsonText(v, 2), v.dump(2));
        EXPECT_EQ(jsonText(v), v.dump());
        EXPECT_EQ(jsonText(v, 4), v.dump(4));
    }
}

// Strings are looked through a word at a time: a byte to escape is found at
// every place, next to plain and UTF-8 bytes.
TEST(JsonTextTest, EscapesABytePlacedAnywhereInALongString) {
    for (const char special : {'\x01', '\n', '\x1f', '"', '\\'}) {
        for (std::size_t at = 0; at < 20; ++at) {
            const json v = std::string(at, 'a') + special + "Жbcdefghijklmn" + special;
            EXPECT_EQ(jsonText(v), v.dump()) << int(special) << " at " << at;
        }
    }
}

}  // namespace
}  // namespace vetlan
