#pragma once
// The catalogue's integrity tag, worked on the document's text as it stands in the file:
// the tag is the Base64 text (24 characters) of the MD5 digest over the bytes after the
// first "</hash>", up to a second "</hash>" if there is one, else to the end.

#include <string>
#include <string_view>

namespace mivra::catalogue {

// The covered text of a document, in place; empty when it holds no "</hash>".
std::string_view coveredPart(std::string_view documentText);

// The digest of the covered text of a document; the digest of "" when it holds no "</hash>".
std::string digestOf(std::string_view documentText);

// The text of the first <tag> element before the first "</hash>", trimmed; "" when none.
std::string tagIn(const std::string& documentText);

// Writes the right tag into the text in place: replaces the content of the first <tag>
// element (or "<tag/>") that stands before the first "</hash>". Nothing else changes, so the
// covered text and therefore the digest stay as they were. False when the text holds no
// "</hash>" or no tag element before it.
bool writeTag(std::string& documentText);

}  // namespace mivra::catalogue
