#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "level-model.hpp"

namespace zam {

// Bytes of the compiled file's text fields, the zero that ends a text included: the maker, the email
// and the GG theme have the long one, each line of a sign the short one.
inline constexpr std::size_t longTextCapacity = 128;
inline constexpr std::size_t signLineCapacity = 16;

// UTF-8 to Latin-1; "Legacy level strings only support Latin-1" for anything outside it.
std::string toLatin1(std::string_view utf8);

// Encodes `text` into the zero-filled field at `offset` of `buffer`, keeping at least one zero byte.
void storeLegacyField(Bytes& buffer, std::size_t offset, std::size_t capacity, std::string_view text);

// Appends at most one Error finding when `text` does not fit its field. Never fails.
void checkTextCapacity(Diagnostics& findings, std::string_view fieldName, std::string_view text, std::size_t capacity);

}  // namespace zam
