#pragma once
// Small text helpers that many places share. Letter case is ASCII's: other bytes, UTF-8
// sequences included, stay as they are.

#include <string>
#include <vector>

namespace mivra::text {

std::string lower(std::string s);
std::string upper(std::string s);

// The pieces between the separators, in order: a text without one is one piece, and an
// empty text is one empty piece.
std::vector<std::string> split(const std::string& text, const std::string& separator);

}  // namespace mivra::text
