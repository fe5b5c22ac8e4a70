#pragma once
// JSON from outside the game (files a user may replace, answers from the
// network) is parsed here and only here, with a bound on how deeply it may
// nest: the library copies, compares and writes values recursively, so a
// document nested a hundred thousand levels deep would overflow the stack.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tb {

// Far above anything the game reads (its documents nest three or four levels).
inline constexpr int kMaxJsonDepth = 256;

struct JsonParse {
    enum class Status { Ok, Broken, TooDeep };
    Status status = Status::Broken;
    nlohmann::json value;  // when ok(); null otherwise

    bool ok() const { return status == Status::Ok; }
    bool tooDeep() const { return status == Status::TooDeep; }
};

// Parse a whole document. One nested deeper than maxDepth arrays and objects
// is refused before it is parsed.
JsonParse parseJsonBounded(std::string_view text, int maxDepth = kMaxJsonDepth);

// How a value made in the game would fare when written out and read back.
enum class JsonCheck { Ok, TooDeep, BadText };
// Ok when every text in the value (object keys too) is valid UTF-8 and it
// nests no deeper than maxDepth, so that it can be written and read back.
// Walks the value without recursion.
JsonCheck checkJsonValue(const nlohmann::json& value, int maxDepth = kMaxJsonDepth);
bool isValidUtf8(std::string_view s);

}  // namespace tb
