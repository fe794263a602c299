#pragma once

#include <span>
#include <string_view>

namespace Content {

// The languages the game ships a table for, in the order the language selector shows them.
// Each name is the table's file name under content/Localization/ and the name the platform
// gives the language.
std::span<const std::string_view> ShippedLanguages();

}  // namespace Content
