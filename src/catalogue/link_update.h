#pragma once
// The rules a catalogue received over the server link is judged by, without any transport:
// its compact form, the text its integrity tag covers, and the two version comparisons.
// The link and the simulated server share them, so both judge a document the same way.

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace mivra::link {

// Closes the tag element; the integrity tag covers what follows the first one.
inline constexpr std::string_view kHashEnd = "</hash>";
// Put before the installed catalogue's text when it is uploaded ("devXml").
inline constexpr std::string_view kUploadDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Deepest nesting of elements, the root counted, that a catalogue may have.
inline constexpr int kMaxElementNesting = 64;

// Parses a received catalogue: whitespace-only text between elements is dropped. An element
// without content keeps the form it was written in: "<x></x>" holds an empty text, "<x/>"
// nothing. False (and the document empty) when the text is no document with a root element
// or nests elements deeper than kMaxElementNesting.
bool parseCatalogue(const std::string& text, pugi::xml_document& doc);

// The compact form: no XML declaration, no added line breaks or indentation; an element
// without content is written in the form it came in. A document parsed from compact text
// serialises back to the identical text.
std::string compactXml(const pugi::xml_document& doc);

// The two ways of writing an element without content.
enum class EmptyForm {
    Short,  // <x/>
    Long,   // <x></x>
};
// Puts every element of the document without content into one form.
void setEmptyForm(pugi::xml_document& doc, EmptyForm form);

// The text the integrity tag covers: after the first "</hash>" up to a second one, if
// any, else to the end; "" when the text holds no "</hash>".
std::string coveredText(const std::string& documentText);

// Members of the catalogue the update reads ("" when missing).
std::string versionOf(const pugi::xml_document& doc);  // version/nr
std::string tagOf(const pugi::xml_document& doc);      // hash/tag
std::string maskOf(const pugi::xml_document& doc);     // mask
// Replaces the mask's text (makes the element when missing; leaves it when it holds that text).
void setMask(pugi::xml_document& doc, const std::string& mask);
// Puts a tag into hash/tag (making both when missing).
void setTag(pugi::xml_document& doc, const std::string& tag);

// First version rule: whether the installed version is older than the received one.
// Walks the received number's parts: the first position where the installed part is
// smaller makes it newer, greater makes it not newer; a missing installed part or a part
// that is no number makes it newer; an empty part counts as 0; all equal: not newer.
bool receivedIsNewer(const std::string& received, const std::string& installed);
// Second rule: some position where the received part is, as a number, greater than the
// installed part at that position (a missing part compares as no number: never greater).
bool receivedIsGreater(const std::string& received, const std::string& installed);

// Number of characters (UTF-8 code points) of a text.
std::size_t charCount(std::string_view text);

}  // namespace mivra::link
