#include "engine/system/Json.h"

#include <utility>
#include <vector>

namespace tb {

namespace {

// The deepest nesting of arrays and objects in the text, stopping as soon
// as it passes `limit`. Brackets inside strings do not count; nothing else in
// JSON can hold a bracket, so this sees the nesting exactly as the parser
// would.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) break;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

JsonParse parseJsonBounded(std::string_view text, int maxDepth) {
    JsonParse r;
    if (nestingDepth(text, maxDepth) > maxDepth) {
        r.status = JsonParse::Status::TooDeep;
        return r;
    }
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return r;
    r.status = JsonParse::Status::Ok;
    r.value = std::move(j);
    return r;
}

bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The well-formed sequences of the Unicode standard: no overlong
        // forms, no surrogates, nothing above U+10FFFF.
        int len;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (n - i < static_cast<std::size_t>(len)) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (int k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

JsonCheck checkJsonValue(const nlohmann::json& value, int maxDepth) {
    // Each entry: a value and how many arrays and objects hold it.
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&value, 0}};
    while (!todo.empty()) {
        auto [v, depth] = todo.back();
        todo.pop_back();
        if (v->is_string()) {
            if (!isValidUtf8(v->get_ref<const std::string&>())) return JsonCheck::BadText;
        } else if (v->is_array() || v->is_object()) {
            if (depth + 1 > maxDepth) return JsonCheck::TooDeep;
            for (auto it = v->begin(); it != v->end(); ++it) {
                if (v->is_object() && !isValidUtf8(it.key())) return JsonCheck::BadText;
                todo.push_back({&*it, depth + 1});
            }
        }
    }
    return JsonCheck::Ok;
}

}  // namespace tb
