// A catalogue as the store reads it from its per-device copy (given a right tag, so that the
// tables are built from it), every query over what it built, and the rules the link judges a
// received catalogue by.
#include "catalogue/catalogue_tag.h"
#include "catalogue/link_update.h"
#include "catalogue/programme.h"
#include "core/stati.h"
#include "fuzz_env.h"
#include "runtime/storage.h"

// Each input takes two separate routes: untagged through the link's helpers, then tagged through a
// file into the store.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mivra;
    fuzz::Environment& env = fuzz::environment();
    static const std::string kAddress = "0A:1B:2C:3D:4E:5F";
    std::string text(fuzz::bytesOf(data, size));

    pugi::xml_document doc;
    if (link::parseCatalogue(text, doc)) {
        // The compact text is taken before the mask and tag are changed below. Those edits stay in
        // doc; the store is given text.
        const std::string compact = link::compactXml(doc);
        (void)link::coveredText(compact);
        (void)link::receivedIsNewer(link::versionOf(doc), "1.3.0.2");
        (void)link::receivedIsGreater("1.3.0.2", link::versionOf(doc));
        link::setMask(doc, "101");
        link::setTag(doc, link::tagOf(doc) + link::maskOf(doc));
    }

    // The tag has to be in text before the file is written, since the store reads the file.
    catalogue::writeTag(text);
    files::writeAtomically(Paths::inStorage(Programme::copyFileName(kAddress)), text);
    Programme& store = Programme::getInstance();
    store.setLanguage(std::string("EN"));
    store.startReadXMLFile(kAddress);
    // Runs what the read left due on the virtual loop before the queries start.
    env.loop.runDue();

    // Goes one index past either end: with 3 programmes n runs from -1 to 3, with none it is -1
    // and 0.
    for (int n = -1; n <= store.programmeCount(); ++n) {
        (void)store.getProgByIndex(n);
        (void)store.getLabelByIndex(n);
        (void)store.getColorByIndex(n);
        (void)store.getAnimateByIndex(n);
        (void)store.getProgrammName(n);
        (void)store.getRefByIndex(n);
        (void)store.getSequenceByIndex(n);
        (void)store.getProgValuesByIndex(n);
    }
    std::vector<std::string> names;
    for (const auto& row : store.giveButtonObj()) names.push_back(row.first);
    for (const auto& name : names) {
        (void)store.getProgByName(name);
        (void)store.getIsDualChannelProgByName(name);
        (void)store.getLabelByName(name);
        (void)store.getHilfeTextByName(name);
        (void)store.getDauerByName(name);
        (void)store.getURLTextByName(name);
        (void)store.getColorByName(name);
        (void)store.getAnimateByName(name);
        (void)store.isSeqProgMitButName(name);
        (void)store.isAutoProgMitButName(name);
    }
    // A page without "nr" is queried too, with the empty text child_value() gives for a missing
    // child.
    for (pugi::xml_node s = store.getSeitenXmlList().child("seite"); s; s = s.next_sibling("seite")) {
        (void)store.getSeitenBackcolorByNumber(s.child_value("nr"));
        (void)store.getSeitenAliasByNumber(s.child_value("nr"));
    }
    // The singletons outlive this call, so without the resets the next input would meet this one's
    // tables.
    Programme::resetInstance();
    Stati::resetInstance();
    return 0;
}
