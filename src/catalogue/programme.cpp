#include "catalogue/programme.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "catalogue/catalogue_tag.h"
#include "catalogue/link_update.h"
#include "catalogue/server_link.h"
#include "core/app_events.h"
#include "core/stati.h"
#include "core/user_trace.h"
#include "platform/crypto_backend.h"
#include "runtime/loop.h"
#include "runtime/storage.h"

namespace mivra {

namespace {

constexpr std::size_t kTracePreview = 220;
constexpr double kPageWidth = 480;
constexpr const char* kOldNamingReference = "1.2";

// Columns of a row of programme values.
enum Column : std::size_t { STROMFORM, AMPLITUDE, FREQUENZ, DAUER, LABEL, MESS, FSHOW, REF, TYP, COLUMNS };
constexpr const char* kColumnElements[COLUMNS] = {"Stromform", "Amplitude", "Frequenz", "Dauer", "Label",
                                                  "Mess",      "Fshow",     "Ref",      "Typ"};

void trace(const char* tag, const std::string& text) {
    if (UserTrace::getInstance().on()) UserTrace::getInstance().print(tag, Value(text));
}

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const std::size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return {};
    const std::size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// The trimmed own text of an element (its first text child), "" when missing, as a view of
// the document's characters (valid while the document is).
std::string_view ownTextView(pugi::xml_node node) {
    const std::string_view text = node.text().get();
    const char* ws = " \t\r\n";
    const std::size_t a = text.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    return text.substr(a, text.find_last_not_of(ws) - a + 1);
}
std::string ownText(pugi::xml_node node) { return std::string(ownTextView(node)); }
std::string childText(pugi::xml_node node, const char* name) { return ownText(node.child(name)); }

// A decimal text as a number; NaN when it is none (as the runtime's Number() would say).
double toNumber(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nan("");
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return std::nan("");
    return v;
}

// A number of the catalogue that no integer it becomes can hold counts as absent.
void traceOutOfRange(const std::string& text) {
    constexpr std::size_t kShown = 40;
    trace("12.17 catalogue_package Programme.number", "Zahl ausserhalb des Bereichs: " + text.substr(0, kShown));
}

// A whole number as the runtime's int(): truncated; missing text, NaN and numbers outside
// the range of int (traced) give 0.
int toInt(const std::string& text) {
    const double v = std::trunc(toNumber(text));
    if (std::isnan(v)) return 0;
    if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) {
        traceOutOfRange(text);
        return 0;
    }
    return static_cast<int>(v);
}

std::unique_ptr<Programme>& instanceSlot() {
    static std::unique_ptr<Programme> instance;
    return instance;
}

}  // namespace

// ---------------------------------------------------------------- button table

ButtonRecord* ButtonTable::find(const std::string& name) {
    auto it = places_.find(name);
    return it == places_.end() ? nullptr : &rows_[it->second].second;
}

const ButtonRecord* ButtonTable::find(const std::string& name) const {
    auto it = places_.find(name);
    return it == places_.end() ? nullptr : &rows_[it->second].second;
}

void ButtonTable::put(const std::string& name, ButtonRecord record) {
    const auto [it, added] = places_.try_emplace(name, rows_.size());
    if (!added) {
        rows_[it->second].second = std::move(record);
        return;
    }
    rows_.emplace_back(name, std::move(record));
}

// ---------------------------------------------------------------- singleton

Programme& Programme::getInstance() {
    if (!instanceSlot()) instanceSlot().reset(new Programme());
    return *instanceSlot();
}

void Programme::resetInstance() { instanceSlot().reset(); }

Programme::Programme() { fillDefaultTable(); }

Programme::~Programme() { *alive_ = false; }

// ---------------------------------------------------------------- loading

void Programme::init(const std::string& host) {
    trace("12.1 catalogue_package Programme.init", host);
    Stati::getInstance().setProgStatus(Stati::INIT);
    if (const auto& factory = serverLinkFactory()) mySocket_ = factory(*this, host);
    // The default rows stand in until the first load; a loaded catalogue's rows are kept.
    if (names_.empty()) fillDefaultTable();
}

void Programme::setLanguage(const std::optional<std::string>& code) {
    trace("12.2 catalogue_package Programme.setLanguage", code.value_or("SOempty"));
    if (code && !code->empty())
        requestedLanguage_ = *code;
    else
        requestedLanguage_.reset();
}

std::string Programme::copyFileName(const std::string& address) {
    std::string name;
    for (char c : address)
        if (c != ':') name += c;
    return name + COPY_SUFFIX;
}

void Programme::startReadXMLFile(const std::string& address) {
    const char* tag = "12.3 catalogue_package Programme.startReadXMLFile";
    if (reading_) {
        // One reading channel: the latest request waits for the read in flight.
        trace(tag, "Laden laeuft, danach: " + address);
        pendingRead_ = address;
        return;
    }
    const Stati& stati = Stati::getInstance();
    std::string addr = address;
    if (!stati.correctxmlversion() || stati.eol()) addr.clear();
    trace(tag, addr);

    std::string path;
    bool shipped = false;
    if (!addr.empty() && !isPlainFileName(copyFileName(addr))) {
        trace(tag, "Adresse als Dateiname abgelehnt: " + addr);
        addr.clear();
    }
    if (addr.empty()) {
        addr = NO_DEVICE;
        path = Paths::inApp(SHIPPED_FILE);
        shipped = true;
    } else {
        path = Paths::inStorage(copyFileName(addr));
    }
    loadedAddress_ = addr;
    reading_ = true;
    readFile(path, shipped ? ReadKind::Shipped : ReadKind::Copy);
}

void Programme::readFile(const std::string& path, ReadKind kind) {
    std::weak_ptr<bool> alive = alive_;
    Loop::current().post([this, alive, path, kind] {
        if (alive.expired() || !*alive.lock()) return;
        std::optional<std::string> text = files::read(path);
        if (text)
            inprocessXMLData(std::move(*text), kind);
        else
            inprocessXMLDataError(path + " kann nicht gelesen werden", kind != ReadKind::Copy);
    });
}

void Programme::inprocessXMLDataError(const std::string& reason, bool shipped) {
    trace("12.4 catalogue_package Programme.inprocessXMLDataError", "IOError XML: " + reason);
    Stati::getInstance().setProgStatus(Stati::XMLLOADERROR);
    if (shipped) {
        // The shipped catalogue itself is unreadable: no further fallback, the loaded
        // catalogue (if any) stays.
        trace("12.4 catalogue_package Programme.inprocessXMLDataError", "Keine Ersatzdatei: " + SHIPPED_FILE);
        finishRead();
        if (progsText_.empty()) dispatchProgramme(XML_UNUSABLE);
        return;
    }
    readFile(Paths::inApp(SHIPPED_FILE), ReadKind::Fallback);
}

void Programme::inprocessXMLData(std::string text, ReadKind kind) {
    const bool fallback = kind == ReadKind::Fallback;
    const char* tag = "12.5 catalogue_package Programme.inprocessXMLData";
    pugi::xml_document doc;
    bool parsed = false;
    if (fallback) {
        trace(tag, "War Lese Fehler! " + loadedAddress_ + " Def XML schreiben!");
        parsed = link::parseCatalogue(text, doc);
        Stati::getInstance().setProgStatus(Stati::XMLWRITEDEFAULT);
        writeXMLFile(text, Paths::inStorage(copyFileName(loadedAddress_)));
    } else {
        trace(tag, "Gelesen: " + std::to_string(text.size()));
        parsed = link::parseCatalogue(text, doc);
        trace(tag, text.substr(0, kTracePreview));
    }
    if (!parsed) trace(tag, "The inprocessXML file not OK.");
    const std::string hashTag = parsed ? trim(link::tagOf(doc)) : std::string();

    if (!integrityTest(text, hashTag)) {
        // On the first load a device copy that fails its tag gives way to the shipped
        // catalogue, as an unreadable one does (later, the catalogue in use stays); when the
        // shipped one fails too, nothing usable is left.
        if (kind == ReadKind::Copy && progsText_.empty()) {
            readFile(Paths::inApp(SHIPPED_FILE), ReadKind::Fallback);
            return;
        }
        finishRead();
        if (progsText_.empty()) dispatchProgramme(XML_UNUSABLE);
        return;
    }
    adopt(doc, std::move(text), hashTag);
    dispatchProgramme(XML_GELADEN);
    finishRead();
}

void Programme::finishRead() {
    reading_ = false;
    if (pendingRead_) {
        const std::string next = *pendingRead_;
        pendingRead_.reset();
        startReadXMLFile(next);
    }
}

std::string Programme::digest(std::string_view covered) {
    // The link's cipher wrapper when there is a link (it takes a text of its own); the same
    // digest computed here, over the document in place, otherwise.
    if (mySocket_) return mySocket_->makeHash(std::string(covered));
    return platform::digest::base64Encode(platform::digest::md5Raw(covered));
}

bool Programme::integrityTest(const std::string& text, const std::string& tag) {
    const char* traceTag = "12.6 catalogue_package Programme.integrityTest";
    if (tag.empty()) {
        Stati::getInstance().setProgStatus(Stati::XMLHASHNOK);
        trace(traceTag, "Hash in installierter progs.xml nicht vorhanden.");
        dispatchError(HASH_NOK_KEY);
        return false;
    }
    if (digest(catalogue::coveredPart(text)) != tag) {
        trace(traceTag, "Hash NOK!");
        dispatchError(HASH_NOK_KEY);
        return false;
    }
    trace(traceTag, "Hash OK!");
    return true;
}

void Programme::adopt(pugi::xml_document& doc, std::string text, const std::string& tag) {
    const char* traceTag = "12.5 catalogue_package Programme.inprocessXMLData";
    // The parsed document and the text move in; the caller has no further use for either.
    progsXML = std::move(doc);
    progsText_ = std::move(text);
    progs_hashTag = tag;
    const pugi::xml_node root = progsXML.document_element();
    progs_version = childText(root.child("version"), "nr");
    progs_art = childText(root.child("version"), "art");

    // Language columns: the first text node's child names fix the columns; every node's
    // texts are taken by position.
    std::vector<std::string> names;
    std::vector<std::vector<std::string_view>> columns;  // views of progsXML's texts
    std::vector<std::string> kinds;
    const pugi::xml_node first = root.child("knotenSprache");
    for (pugi::xml_node c = first.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) names.emplace_back(c.name());
    columns.resize(names.size());
    std::size_t nodes = 0;
    for (pugi::xml_node k = first; k; k = k.next_sibling("knotenSprache")) ++nodes;
    for (auto& column : columns) column.reserve(nodes);
    kinds.reserve(nodes);
    for (pugi::xml_node k = first; k; k = k.next_sibling("knotenSprache")) {
        kinds.emplace_back(k.attribute("art").value());
        std::size_t col = 0;
        for (pugi::xml_node c = k.first_child(); c && col < names.size(); c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            columns[col++].push_back(ownTextView(c));
        }
        for (; col < names.size(); ++col) columns[col].emplace_back();  // a short node: empty texts
    }
    Stati& stati = Stati::getInstance();
    stati.setSprachenBezeichner_arr(names);
    myError.speicherAlleKnotenViews(columns, names, kinds);
    trace(traceTag, "Progs.xml Version/Art/Hashtag = " + progs_version + " " + progs_art + " " + progs_hashTag);

    std::string lan;
    if (requestedLanguage_) {
        lan = *requestedLanguage_;
    } else {
        const auto& system = stati.Systemsprache();
        bool known = false;
        if (system)
            for (std::size_t i = 1; i < names.size(); ++i) known = known || names[i] == *system;
        if (known) {
            lan = *system;
        } else {
            for (pugi::xml_node a = root.child("artSprache"); a; a = a.next_sibling("artSprache"))
                if (std::string(a.attribute("name").value()) == "Language") {
                    lan = childText(a, "Nation");
                    break;
                }
            if (lan.empty()) lan = "EN";
        }
    }
    trace(traceTag, "_lan=" + requestedLanguage_.value_or("SOempty") + " lan=" + lan);

    buttonObjektNull();
    buildProgrammeTables();
    trace(traceTag, "Anzahl Programme: " + std::to_string(names_.size()));
    myError.setLanguage(lan);
    makeDeztoHex();
    oldNaming_ = testVersionXML(progs_version, kOldNamingReference);
    stati.setProgStatus(Stati::XMLLOADED);
    trace(traceTag, "Art: " + progs_art);
    stati.setSemaphoreStatus(progs_art == DEFAULT_CONFIG_ART ? Stati::DEF : Stati::NOTDEF);
}

bool Programme::testVersionXML(const std::string& version, const std::string& reference) {
    auto split = [](const std::string& s) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t dot = s.find('.', start);
            parts.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return parts;
    };
    const auto v = split(version);
    const auto r = split(reference);
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double rv = toNumber(r[i]);
        const double vv = i < v.size() ? toNumber(v[i]) : std::nan("");
        if (std::isnan(rv) || std::isnan(vv)) continue;  // neither greater nor smaller
        if (vv > rv) return false;
        if (vv < rv) return true;
    }
    return true;
}

// ---------------------------------------------------------------- writing

void Programme::startWriteXML_strFile(const std::string& text) {
    const char* tag = "12.7 catalogue_package Programme.startWriteXML_strFile";
    if (loadedAddress_.empty() || loadedAddress_ == NO_DEVICE) {
        trace(tag, "Keine Adresse, nichts geschrieben");
        return;
    }
    trace(tag, loadedAddress_);
    writeXMLFile(text, Paths::inStorage(copyFileName(loadedAddress_)));
}

void Programme::writeXMLFile(const std::string& text, const std::string& path) {
    trace("12.8 catalogue_package Programme.writeXMLFile", path);
    trace("12.8 catalogue_package Programme.writeXMLFile", text.substr(0, kTracePreview));
    std::weak_ptr<bool> alive = alive_;
    Loop::current().post([this, alive, text, path] {
        if (alive.expired() || !*alive.lock()) return;
        std::string error;
        if (files::writeAtomically(path, text, &error))
            outprocessXMLData();
        else
            writeFailed(error);
    });
}

void Programme::outprocessXMLData() {
    Stati::getInstance().setProgStatus(Stati::CLOSED);
    if (mySocket_ && mySocket_->updateAccepted()) {
        mySocket_->setUpdateAccepted(false);
        trace("12.9 catalogue_package Programme.outprocessXMLData", "XMLpostUpdate");
        dispatchProgramme(XML_POST_UPDATE);
    }
}

void Programme::writeFailed(const std::string& reason) {
    // Every kind of write failure (I/O, permission) is reported as the I/O error.
    trace("12.10 catalogue_package Programme.writeFailed", "IOError XML schreiben " + reason);
    dispatchError(IO_ERROR_KEY);
}

void Programme::dispatchProgramme(const std::string& value) {
    returnobject.set("key", Value(KEY_XML));
    returnobject.set("value", Value(value));
    signal.dispatch(CHANNEL, returnobject);
}

void Programme::dispatchError(const std::string& key) {
    meinSampleError event(meinSampleError::SAMPLE_ERROR, true, true, myError.getGuiText(key));
    dispatchEvent(event);
}

// ---------------------------------------------------------------- programme tables

void Programme::fillDefaultTable() {
    struct Row {
        const char* form;
        const char* amplitude;
        const char* frequency;
    };
    static constexpr Row kRows[DEFAULT_ROWS] = {
        {"0", "30", "0.5"}, {"1", "30", "5"},   {"2", "30", "2"},   {"1", "30", "77.6"}, {"3", "10", "5"},
        {"0", "30", "0.5"}, {"0", "30", "0.5"}, {"0", "30", "0.5"}, {"0", "30", "0.5"},  {"0", "30", "0.5"},
        {"0", "30", "0.5"}, {"0", "30", "0.5"}, {"0", "30", "0.5"}, {"0", "30", "0.5"},  {"0", "30", "0.5"},
        {"0", "30", "0.5"}, {"0", "30", "0.5"}, {"0", "30", "0.5"}, {"0", "30", "0.5"}};
    values_.clear();
    for (const Row& r : kRows) values_.push_back({r.form, r.amplitude, r.frequency, "20", "x"});
}

void Programme::buildProgrammeTables() {
    // Cleared first, so that no row of a larger earlier catalogue survives.
    names_.clear();
    values_.clear();
    paramRows_.clear();
    int n = 0;
    for (pugi::xml_node p = progsXML.document_element().child("programm"); p; p = p.next_sibling("programm"), ++n) {
        names_.push_back({p.attribute("name").value(), childText(p, "Label")});
        std::vector<std::string> row;
        for (const char* element : kColumnElements) row.push_back(childText(p, element));
        values_.push_back(std::move(row));
        ParameterRow param{};
        param[parameter_offset::kCode] = kWriteParameterCode;
        param[parameter_offset::kAmplitude] = 5;
        param[parameter_offset::kFrequency + parameter_offset::kFrequencyBytes - 1] = 5;
        param[parameter_offset::kMinutes] = 5;
        param[parameter_offset::kProgLow] = n;
        paramRows_.push_back(param);
    }
}

void Programme::makeDeztoHex() {
    for (std::size_t n = 0; n < paramRows_.size() && n < values_.size(); ++n) {
        ParameterRow& row = paramRows_[n];
        const auto& v = values_[n];
        row[parameter_offset::kForm] = toInt(v[STROMFORM]);
        row[parameter_offset::kAmplitude] = toInt(v[AMPLITUDE]);
        const double frequency = toNumber(v[FREQUENZ]);
        if (!frequencyInRange(frequency, 10)) traceOutOfRange(v[FREQUENZ]);
        const auto freq = make4BytesFromNumber(frequency, 10);
        for (std::size_t i = 0; i < parameter_offset::kFrequencyBytes; ++i)
            row[parameter_offset::kFrequency + i] = freq[i];
        row[parameter_offset::kMinutes] = toInt(v[DAUER]);
    }
}

bool Programme::frequencyInRange(double number, double factor) {
    const double product = number * factor;
    // llround's range: beyond it no whole number of units exists to take the low digits of.
    return std::isnan(number) || (product > -kWholeUnitsLimit && product < kWholeUnitsLimit);
}

std::array<int, 4> Programme::make4BytesFromNumber(double number, double factor) {
    std::array<int, 4> bytes{0, 0, 0, 0};
    const double product = number * factor;
    if (!std::isfinite(product) || product < 0 || !frequencyInRange(number, factor)) return bytes;
    // Whole units (tenths of a hertz for frequencies); digits beyond 32 bits are dropped.
    const auto whole = static_cast<unsigned long long>(std::llround(product)) & 0xFFFFFFFFULL;
    for (int i = 0; i < 4; ++i) bytes[3 - i] = static_cast<int>((whole >> (8 * i)) & 0xFF);
    return bytes;
}

std::uint32_t Programme::parseColor(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    unsigned long long v = 0;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        v = std::strtoull(t.c_str() + 2, &end, 16);
    else
        v = std::strtoull(t.c_str(), &end, 10);
    if (end == nullptr || *end != '\0') return 0;
    if (v > std::numeric_limits<std::uint32_t>::max()) {
        traceOutOfRange(t);
        return 0;
    }
    return static_cast<std::uint32_t>(v);
}

pugi::xml_node Programme::programmNode(int n) const {
    if (n < 0) return {};
    int i = 0;
    for (pugi::xml_node p = progsXML.document_element().child("programm"); p; p = p.next_sibling("programm"), ++i)
        if (i == n) return p;
    return {};
}

std::string Programme::sequenzheaderText(int n) const {
    if (n < 0 || n >= programmeCount()) return {};
    return ownText(programmNode(n).child("Sequenzheader"));
}

std::string Programme::value(int n, std::size_t column) const {
    if (n < 0 || static_cast<std::size_t>(n) >= values_.size()) return {};
    const auto& row = values_[static_cast<std::size_t>(n)];
    return column < row.size() ? row[column] : std::string();
}

ParameterRow& Programme::rowOrScratch(int n) {
    if (n >= 0 && static_cast<std::size_t>(n) < paramRows_.size()) return paramRows_[static_cast<std::size_t>(n)];
    trace("12.11 catalogue_package Programme.getProg", "Keine Parameterzeile " + std::to_string(n));
    scratch_.fill(0);
    return scratch_;
}

// ---------------------------------------------------------------- queries by number

ParameterRow& Programme::getProgByIndex(int n) {
    aktuelleProgrammNr = n;
    return rowOrScratch(n);
}

ParameterRow& Programme::getProgB_ByIndex(int n) {
    aktuelleProgrammNr_B = n;
    return rowOrScratch(n);
}

std::string Programme::getLabelByIndex(int n) const {
    if (n < 0 || n >= programmeCount()) return {};
    const ProgName& p = names_[static_cast<std::size_t>(n)];
    return myError.getIconText(oldNaming_ ? p.label : p.name);
}

std::string Programme::getProgrammName(int n) const {
    if (names_.empty()) return {};
    if (n < 0 || n >= programmeCount()) n = 0;
    return names_[static_cast<std::size_t>(n)].name;
}

bool Programme::getMessEnableByIndex(int n) const { return value(n, MESS) != "0"; }
bool Programme::getFshowByIndex(int n) const { return value(n, FSHOW) != "0"; }

std::string Programme::getRefByIndex(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= values_.size() || values_[static_cast<std::size_t>(n)].size() <= REF)
        return "NA";
    return value(n, REF);
}

bool Programme::isSeqProgMitIndex(int n) const {
    const std::string s = sequenzheaderText(n);
    return s == "1" || s == "2";
}

std::uint32_t Programme::getColorByIndex(int n) {
    const ButtonRecord* r = buttonForPrnr(n);
    return r ? parseColor(r->COLOR) : 0;
}

double Programme::getAnimateByIndex(int n) {
    const ButtonRecord* r = buttonForPrnr(n);
    if (!r) return 0;
    const double v = toNumber(r->ANIMATE);
    return std::isnan(v) ? 0 : v;
}

const ButtonRecord* Programme::buttonForPrnr(int n) {
    for (const auto& row : giveButtonObj())
        if (toNumber(row.second.PRNR) == n) return &row.second;
    return nullptr;
}

CatalogueSequence Programme::getSequenceByIndex(int n) const {
    CatalogueSequence seq;
    if (!isSeqProgMitIndex(n)) return seq;
    const pugi::xml_node sequenz = programmNode(n).child("Sequenzheader").child("Sequenz");
    seq.declaredCount = toInt(ownText(sequenz));
    seq.gesamtCrc = toInt(childText(sequenz, "GesamtCRC"));
    for (pugi::xml_node s = sequenz.child("Step"); s; s = s.next_sibling("Step")) {
        CatalogueStep step;
        step.M = toInt(childText(s, "M"));
        step.S = toInt(childText(s, "S"));
        step.I = toInt(childText(s, "I"));
        step.F = toInt(childText(s, "F"));
        step.D = toInt(childText(s, "D"));
        seq.steps.push_back(step);
    }
    return seq;
}

std::vector<std::string> Programme::getProgValuesByIndex(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= values_.size()) return {};
    return values_[static_cast<std::size_t>(n)];
}

// ---------------------------------------------------------------- queries by button name

const ButtonRecord* Programme::record(const std::string& name) const {
    const ButtonRecord* r = buttonTable_ ? buttonTable_->find(name) : nullptr;
    if (!r) trace("12.12 catalogue_package Programme.record", "Kein Button: " + name);
    return r;
}

ParameterRow& Programme::getProgByName(const std::string& name) {
    giveButtonObj();
    const ButtonRecord* r = record(name);
    if (!r) return rowOrScratch(-1);
    return getProgByIndex(toInt(r->PRNR));
}

ParameterRow& Programme::getProgB_ByName(const std::string& name) {
    giveButtonObj();
    const ButtonRecord* r = record(name);
    if (!r) return rowOrScratch(-1);
    return getProgB_ByIndex(toInt(r->PRNR));
}

int Programme::getIndexByName(const std::string& name) {
    giveButtonObj();
    const ButtonRecord* r = record(name);
    return r ? toInt(r->PRNR) : -1;
}

bool Programme::getIsDualChannelProgByName(const std::string& name) {
    const int n = getIndexByName(name);
    return n >= 0 && value(n, TYP) == "2K";
}

std::string Programme::getLabelByName(const std::string& name) { return getLabelByIndex(getIndexByName(name)); }

std::string Programme::getHilfeTextByName(const std::string& name) {
    const int n = getIndexByName(name);
    if (n < 0 || n >= programmeCount()) return {};
    const ProgName& p = names_[static_cast<std::size_t>(n)];
    return myError.getHilfeText(oldNaming_ ? p.name : p.label);
}

std::string Programme::getDauerByName(const std::string& name) {
    const ParameterRow& row = getProgByName(name);
    return std::to_string(row[parameter_offset::kMinutes]) + " " + myError.getGuiText("min");
}

std::string Programme::getURLTextByName(const std::string& name) {
    giveButtonObj();
    const ButtonRecord* r = record(name);
    const std::string file = r ? r->hilfeDatei : std::string();
    trace("12.13 catalogue_package Programme.getURLTextByName", name + " " + file);
    return file;
}

std::uint32_t Programme::getColorByName(const std::string& name) {
    giveButtonObj();
    const ButtonRecord* r = record(name);
    return r ? parseColor(r->COLOR) : 0;
}

double Programme::getAnimateByName(const std::string& name) {
    giveButtonObj();
    const ButtonRecord* r = record(name);
    if (!r) return 0;
    const double v = toNumber(r->ANIMATE);
    return std::isnan(v) ? 0 : v;
}

bool Programme::getFshowByName(const std::string& name) { return getFshowByIndex(getIndexByName(name)); }
std::string Programme::getRefByName(const std::string& name) { return getRefByIndex(getIndexByName(name)); }

bool Programme::isSeqProgMitButName(const std::string& name) { return isSeqProgMitIndex(getIndexByName(name)); }

bool Programme::isAutoProgMitButName(const std::string& name) {
    return sequenzheaderText(getIndexByName(name)) == "2";
}

// ---------------------------------------------------------------- button table and pages

ButtonTable& Programme::giveButtonObj() {
    if (!buttonTable_) komprimiereSeiten();
    return *buttonTable_;
}

ButtonTable& Programme::renewButtonObj() {
    buttonObjektNull();
    return giveButtonObj();
}

void Programme::buttonObjektNull() { buttonTable_.reset(); }

std::optional<std::string> Programme::pagePicturePath(const std::string& image) {
    if (!isPlainFileName(image)) {
        trace("12.14 catalogue_package Programme.pagePicturePath", "Dateiname abgelehnt: " + image);
        return std::nullopt;
    }
    return Paths::inApp("seiten/" + image);
}

std::optional<std::string> Programme::helpPicturePath(const std::string& hilfeDatei) {
    if (!isPlainFileName(hilfeDatei)) {
        trace("12.15 catalogue_package Programme.helpPicturePath", "Dateiname abgelehnt: " + hilfeDatei);
        return std::nullopt;
    }
    return Paths::inApp("Hilfe/" + hilfeDatei);
}

void Programme::komprimiereSeiten() {
    const char* tag = "12.16 catalogue_package Programme.komprimiereSeiten";
    const pugi::xml_node root = progsXML.document_element();
    const pugi::xml_node seiten = root.child("seiten");

    pageList_.reset();
    pugi::xml_node list = pageList_.append_child("seiten");
    pugi::xml_node total = list.append_child("totalGalleryItems");
    total.text().set("0");
    pagePlaces_.clear();
    int kept = 0;
    for (pugi::xml_node s = seiten.child("seite"); s; s = s.next_sibling("seite")) {
        if (childText(s, "visible") != "true") {
            pagePlaces_.emplace_back(std::nullopt);
            continue;
        }
        pugi::xml_node copy = list.append_copy(s);
        pugi::xml_node nr = copy.child("nr");
        if (!nr) nr = copy.append_child("nr");
        nr.text().set(std::to_string(kept + 1).c_str());
        pugi::xml_node image = copy.child("image");
        if (image && !isPlainFileName(ownText(image)) && !ownText(image).empty()) {
            trace(tag, "Bild abgelehnt: " + ownText(image));
            image.text().set("");
        }
        pagePlaces_.emplace_back(kept);
        ++kept;
    }
    const int docValue = toInt(childText(seiten, "totalGalleryItems"));
    total.text().set(std::to_string(docValue < kept ? docValue : kept).c_str());
    pageListBuilt_ = true;

    buttonTable_ = std::make_unique<ButtonTable>();
    int j = 0;
    for (pugi::xml_node b = root.child("button"); b; b = b.next_sibling("button"), ++j) {
        const int p = toInt(childText(b, "SEITE")) - 1;
        if (p < 0 || static_cast<std::size_t>(p) >= pagePlaces_.size() || !pagePlaces_[static_cast<std::size_t>(p)])
            continue;
        const int q = *pagePlaces_[static_cast<std::size_t>(p)];
        ButtonRecord r;
        r.PRNR = childText(b, "PRNR");
        r.SEITE = std::to_string(q + 1);
        r.BTNLABEL = childText(b, "BTNLABEL");
        r.COLOR = childText(b, "COLOR");
        r.ANIMATE = childText(b, "ANIMATE");
        r.SYMBOL = childText(b, "SYMBOL");
        r.X = childText(b, "X");
        if (p != q) r.X = numberToString(toNumber(r.X) - kPageWidth * (p - q));
        r.Y = childText(b, "Y");
        r.WIDTH = childText(b, "WIDTH");
        r.HEIGHT = childText(b, "HEIGHT");
        r.visible = childText(b, "visible");
        r.dateiName = childText(b, "dateiName");
        r.hilfeDatei = childText(b, "hilfeDatei");
        if (!r.hilfeDatei.empty() && !isPlainFileName(r.hilfeDatei)) {
            trace(tag, "Hilfedatei abgelehnt: " + r.hilfeDatei);
            r.hilfeDatei.clear();
        }
        r.index = j;
        buttonTable_->put(childText(b, "buttonName"), std::move(r));
    }
    trace(tag, "j: " + std::to_string(j));
}

pugi::xml_node Programme::getSeitenXmlList() const {
    if (pageListBuilt_) return pageList_.document_element();
    return progsXML.document_element().child("seiten");
}

std::uint32_t Programme::getSeitenBackcolorByNumber(const std::string& nr) const {
    if (!pageListBuilt_) return 0;
    for (pugi::xml_node s = pageList_.document_element().child("seite"); s; s = s.next_sibling("seite"))
        if (childText(s, "nr") == trim(nr)) return parseColor(childText(s, "backColor"));
    return 0;
}

std::string Programme::getSeitenAliasByNumber(const std::string& nr) const {
    if (!pageListBuilt_) return {};
    for (pugi::xml_node s = pageList_.document_element().child("seite"); s; s = s.next_sibling("seite"))
        if (childText(s, "nr") == trim(nr)) return childText(s, "alias");
    return {};
}

// ---------------------------------------------------------------- server link

void Programme::setErrorStrings(ErrorStrings* texts) {
    if (mySocket_) mySocket_->setErrorStrings(texts);
}

void Programme::setAlert_mc(AlertSym* alert) {
    if (mySocket_) mySocket_->setAlert_mc(alert);
}

bool Programme::sentAdress(const std::string& address, const std::string& randomText) {
    if (address.empty() || address == NO_DEVICE || !mySocket_) return false;
    return mySocket_->sentAdress(address, progsXML, progsText_, randomText);
}

bool Programme::sendComplianceData(const std::string& record) {
    return mySocket_ && mySocket_->sendComplianceData(record);
}

std::string Programme::getRnd() {
    const std::string code = mySocket_ ? mySocket_->getRandom() : std::string();
    std::string shown;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i == 3 || i == 6) shown += ' ';
        shown += code[i];
    }
    return shown;
}

bool Programme::sendKeyData(const std::string& shownCode) {
    // Characters 1-3, 5-7 and 9-11 of the shown code: the blanks at places 4 and 8 go.
    std::string code;
    for (std::size_t i = 0; i < shownCode.size() && i < 11; ++i)
        if (i != 3 && i != 7) code += shownCode[i];
    return mySocket_ && mySocket_->sendKeyData(code);
}

}  // namespace mivra
