// Loading a catalogue through the catalogue store (read, parse, tag test, text table,
// programme tables, then the button table and page list), against parsing the same bytes
// with pugixml alone, and against that parse plus the MD5 of the covered bytes (the floor
// of a load that checks its tag). Two sizes: the shipped catalogue and one ten times its size.
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <sstream>
#include <string_view>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "catalogue/catalogue_tag.h"
#include "catalogue/link_update.h"
#include "catalogue/programme.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "runtime/loop.h"
#include "runtime/storage.h"

namespace {

// Times three ways of handling the same catalogue text, so that their figures can be set against
// each other. Each benchmark gets its text from textOfSize, where argument 0 means the shipped
// size and 1 the tenfold one, and reports throughput over the whole text. The store benchmark goes
// through a file in temporary storage and a virtual loop, while the other two work on the string
// in memory. This address both names the stored copy and selects it for loading, so the two uses
// must agree.
const std::string kAddress = "0A:1B:2C:3D:4E:5F";

std::string shippedText() {
    const auto text = mivra::files::read(std::string(MIVRA_SOURCE_DIR) + "/assets/progs.xml");
    return text ? *text : std::string();
}

std::string renamed(const char* name, const std::string& suffix) {
    std::string out(name);
    out.append(suffix);
    return out;
}

// The shipped catalogue with its programmes, text nodes and buttons repeated ten times
// (renamed, so that every name and key stays unique), tagged right.
std::string tenTimesText() {
    pugi::xml_document doc;
    mivra::link::parseCatalogue(shippedText(), doc);
    pugi::xml_node root = doc.document_element();
    // Collected before the first copy is added, so that each round repeats the originals alone.
    // Going over the live children instead would copy earlier copies too and double the set every
    // round.
    std::vector<pugi::xml_node> programmes, texts, buttons;
    for (pugi::xml_node n : root.children("programm")) programmes.push_back(n);
    for (pugi::xml_node n : root.children("knotenSprache")) texts.push_back(n);
    for (pugi::xml_node n : root.children("button")) buttons.push_back(n);
    const int count = static_cast<int>(programmes.size());
    // Nine rounds on top of the originals make ten sets; the copies' names end in _1 to _9.
    for (int copy = 1; copy < 10; ++copy) {
        std::string suffix = std::to_string(copy);
        suffix.insert(suffix.begin(), '_');
        pugi::xml_node lastProgramme;
        // Found anew each round, so copies go in behind the previous round's. Moving lastProgramme
        // on to each new copy keeps the originals' order within the round.
        for (pugi::xml_node p : root.children("programm")) lastProgramme = p;
        for (pugi::xml_node p : programmes) {
            lastProgramme = root.insert_copy_after(p, lastProgramme);
            lastProgramme.attribute("name").set_value(renamed(p.attribute("name").value(), suffix).c_str());
        }
        pugi::xml_node lastText;
        for (pugi::xml_node k : root.children("knotenSprache")) lastText = k;
        for (pugi::xml_node k : texts) {
            lastText = root.insert_copy_after(k, lastText);
            lastText.child("KEY").text().set(renamed(k.child_value("KEY"), suffix).c_str());
        }
        for (pugi::xml_node b : buttons) {
            pugi::xml_node c = root.append_copy(b);
            c.child("buttonName").text().set(renamed(b.child_value("buttonName"), suffix).c_str());
            // Shifts the number by one full set of programmes per round: with 40 programmes, a
            // PRNR of 3 becomes 83 in round 2. std::stoi throws if the text does not start with a
            // number.
            c.child("PRNR").text().set(std::to_string(std::stoi(b.child_value("PRNR")) + copy * count).c_str());
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string text = out.str();
    // Comes last because the tag belongs to the exact bytes saved, indentation included.
    mivra::catalogue::writeTag(text);
    return text;
}

const std::string& textOfSize(int tenfold) {
    // Both texts are built on the first call, whichever size is asked for, and live until the
    // program ends. Callers fetch theirs before the timed loop, so building is never measured, and
    // may keep the reference.
    static const std::string shipped = shippedText();
    static const std::string large = tenTimesText();
    return tenfold ? large : shipped;
}

void BM_ProgrammeLoad(benchmark::State& state) {
    QTemporaryDir appDir, storageDir;
    mivra::VirtualLoop loop;
    mivra::LoopScope scope(loop);
    mivra::Paths::setAppDir(appDir.path().toStdString());
    mivra::Paths::setStorageDir(storageDir.path().toStdString());
    mivra::UserTrace::getInstance().setConsole(false);
    const std::string& text = textOfSize(static_cast<int>(state.range(0)));
    mivra::files::writeAtomically(mivra::Paths::inStorage(mivra::Programme::copyFileName(kAddress)), text);
    // Drops an instance left by an earlier run, so that the store starts with the paths and the
    // file set up above.
    mivra::Programme::resetInstance();
    auto& store = mivra::Programme::getInstance();
    int loaded = 0;
    store.signal.add([&](const std::string&, const mivra::Value&) { ++loaded; });
    for (auto _ : state) {
        store.startReadXMLFile(kAddress);
        // Runs what is due on the virtual loop inside the timed iteration, without waiting for
        // real time.
        loop.runDue();
        benchmark::DoNotOptimize(store.giveButtonObj().size());
    }
    // One signal is expected for each iteration; any other count turns the run into an error
    // instead of reporting a time.
    if (loaded != static_cast<int>(state.iterations())) state.SkipWithError("a load did not pass");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(std::to_string(store.programmeCount()) + " programmes, " + std::to_string(text.size()) + " bytes");
    // The slot added above refers to the local counter, so the store is reset before that counter,
    // the loop and the temporary folders go.
    mivra::Programme::resetInstance();
}
BENCHMARK(BM_ProgrammeLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseOnly(benchmark::State& state) {
    const std::string& text = textOfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh document each time, so freeing the parsed tree is timed too. load_buffer parses
        // a copy of its own, which leaves the shared text intact for the next iteration.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_PugixmlParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParseAndDigestCovered(benchmark::State& state) {
    const std::string& text = textOfSize(static_cast<int>(state.range(0)));
    constexpr std::string_view kHashEnd = "</hash>";
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
        const std::string_view all(text);
        const std::size_t first = all.find(kHashEnd);
        // The covered part runs from behind the first closing tag to the start of the second, or
        // to the end if there is none. In "ab</hash>cd</hash>" first is 2, start is 9 and second
        // is 11, which gives "cd". Without a closing tag, start is the text's size and the part is
        // empty.
        const std::size_t start = first == std::string_view::npos ? all.size() : first + kHashEnd.size();
        const std::size_t second = all.find(kHashEnd, start);
        const std::string_view covered = all.substr(start, second == std::string_view::npos ? all.npos : second - start);
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        EVP_Digest(covered.data(), covered.size(), md, &len, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(md);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_ParseAndDigestCovered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
