#pragma once
// JSON values as text, exactly as the JSON library writes them (sorted keys,
// the same indentation and escapes, UTF-8 as it stands), in a single pass:
// the library's own writer decodes every byte of every string, and a state
// dump of a few dozen kilobytes then costs more than the run it follows.

#include <string>

#include <nlohmann/json.hpp>

namespace vetlan {

// As value.dump(indent): indent < 0 gives the compact form.
std::string jsonText(const nlohmann::json& value, int indent = -1);

}  // namespace vetlan
