#pragma once
// The app's one catalogue store.
//
// Programme reads the catalogue (the shipped "progs.xml" in the app directory, or the copy
// kept per paired device in the storage directory), tests it against its integrity tag,
// fills the app's text table from its text nodes and builds the programme, parameter,
// button and page tables that the controller, the gallery, the connection screen and the
// device engine query. It also owns the server link (made in init through the factory of
// server_link.h) and forwards the controller's link operations to it.
//
// It reports on `signal` (channel "PROGRAMME") and by bubbling meinSampleError events: the
// controller makes itself the store's event parent (setEventParent) so that they reach it.
//
// Reads and writes are asynchronous: startReadXMLFile and the writes post their work on the
// current loop, and their completions are handled in later turns. Only one read is in flight
// at a time; a request made meanwhile is kept (the latest one) and started when it ends.
//
// A catalogue replaces the loaded one only once it has passed its tag test: the document,
// its text, the text table, the language and every table stay as they were for one that
// fails.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "catalogue/parameter_row.h"
#include "core/error_strings.h"
#include "runtime/event.h"
#include "runtime/signal.h"
#include "runtime/value.h"

namespace mivra {

class ServerLink;
class alert_sym;
// The app's alert dialog (core/alert_sym.h).
using AlertSym = alert_sym;

// The "Write Parameter" frame of a programme: 20 whole numbers laid out as parameter_row.h
// says (token 0 here, the step count and the date left 0 for the connection screen).
using ParameterRow = std::array<int, 20>;

// One record of the gallery's button table. Every field is the text of the `button` child of
// that name ("" when missing); SEITE and X are rewritten for removed pages; index is the
// button's place among all `button` elements of the document.
struct ButtonRecord {
    std::string PRNR, SEITE, BTNLABEL, COLOR, ANIMATE, SYMBOL, X, Y, WIDTH, HEIGHT, visible, dateiName,
        hilfeDatei;
    int index = 0;
};

// The button table: records keyed by buttonName, kept in the order in which the names first
// appeared in the document. Records are handed out by reference and may be changed in place
// (the gallery rewrites `visible`); the table lives until the next load drops it.
class ButtonTable {
public:
    using Row = std::pair<std::string, ButtonRecord>;

    ButtonRecord* find(const std::string& name);
    const ButtonRecord* find(const std::string& name) const;
    // Stores the record; an existing one of that name is replaced in its place.
    void put(const std::string& name, ButtonRecord record);
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    std::vector<Row>::iterator begin() { return rows_.begin(); }
    std::vector<Row>::iterator end() { return rows_.end(); }
    std::vector<Row>::const_iterator begin() const { return rows_.begin(); }
    std::vector<Row>::const_iterator end() const { return rows_.end(); }

private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> places_;  // buttonName -> its row in rows_
};

// One step of a programme made of steps, as the catalogue gives it.
struct CatalogueStep {
    long M = 0, S = 0, I = 0;
    long F = 0;  // frequency, tenths of a hertz
    long D = 0;  // duration, tenths of a second
};

// The steps of a programme made of steps.
struct CatalogueSequence {
    int declaredCount = 0;  // the own text of `Sequenz`
    long gesamtCrc = 0;     // `GesamtCRC`, sent with the last step
    std::vector<CatalogueStep> steps;  // in upload order
};

class Programme : public EventDispatcher {
public:
    inline static const std::string CHANNEL = "PROGRAMME";
    inline static const std::string KEY_XML = "XML";
    inline static const std::string XML_GELADEN = "XML geladen!";
    inline static const std::string XML_POST_UPDATE = "XMLpostUpdate";
    // No catalogue is loaded and the shipped one can't be read or fails its tag.
    inline static const std::string XML_UNUSABLE = "XML unbrauchbar!";
    inline static const std::string HASH_NOK_KEY = "Hash NOK progs.xml!";
    inline static const std::string IO_ERROR_KEY = "IOError XML schreiben!";
    inline static const std::string DEFAULT_CONFIG_ART = "Mivra_Default_Config";
    inline static const std::string SHIPPED_FILE = "progs.xml";
    inline static const std::string COPY_SUFFIX = "_progs.bin";
    inline static const std::string NO_DEVICE = "00:00:00:00:00:00";
    inline static const std::string SINGLETON_ERROR =
        "Programme kann nur mittels Programme.getInstance() erzeugt werden.";

    // Names of the rows of the default programme table that init fills.
    enum DefaultRow {
        SCHLAF = 0, HARMONIE, MOTIVATION, RUSSIAN, DC,
        NN_1, NN_2, NN_3, NN_4, NN_5, NN_6, NN_7,
        FN_1, FN_2, FN_3,
        CL_1, CL_2, CL_3, CL_4,
        DEFAULT_ROWS
    };

    static Programme& getInstance();
    // Forgets the one instance, as a new process would (tests). Pending reads and writes of the
    // old instance are dropped.
    static void resetInstance();

    ~Programme() override;
    Programme(const Programme&) = delete;
    Programme& operator=(const Programme&) = delete;

    // ---- loading (files, tag, language)

    // progStatus := "INIT"; makes the server link for the host (it starts connecting at once);
    // fills the default programme table.
    void init(const std::string& host);
    // The language of the next load; "" or none: no language is stored.
    void setLanguage(const std::optional<std::string>& code);
    // Chooses the file for the address ("" for none) and reads it asynchronously.
    void startReadXMLFile(const std::string& address = "");
    // Writes the text as the per-device copy of the loaded catalogue's address; nothing for
    // none or the no-device address.
    void startWriteXML_strFile(const std::string& text);
    // Writes the text into the file (temporary file renamed into place), asynchronously.
    void writeXMLFile(const std::string& text, const std::string& path);
    // True while a read (or its fallback) is in flight.
    bool loading() const { return reading_; }

    // The per-device copy's file name: the address without its colons, letter case kept,
    // followed by "_progs.bin".
    static std::string copyFileName(const std::string& address);
    // The version test: true when the version is at most the reference, component by component.
    static bool testVersionXML(const std::string& version, const std::string& reference);

    // ---- loaded catalogue (public fields the Parts name)

    pugi::xml_document progsXML;
    std::string progs_version;
    std::string progs_art;
    std::string progs_hashTag;
    const std::string& progsText() const { return progsText_; }  // the exact text last loaded
    const std::string& loadedAddress() const { return loadedAddress_; }
    bool oldNaming() const { return oldNaming_; }

    ErrorStrings myError;
    ChannelSignal signal;
    Value returnobject = Value::record({{"key", Value("")}, {"value", Value("")}});

    // The server link made by init; null before init or when no link factory is set.
    ServerLink* mySocket() const { return mySocket_.get(); }

    // Makes parent the node the store's bubbling error events rise to (the controller).
    void setEventParent(EventDispatcher* parent) { eventParent_ = parent; }
    EventDispatcher* eventParent() const override { return eventParent_; }

    // ---- current programme numbers

    int aktuelleProgrammNr = 0;
    int aktuelleProgrammNr_B = 0;

    // ---- queries by button name

    ParameterRow& getProgByName(const std::string& name);
    ParameterRow& getProgB_ByName(const std::string& name);
    int getIndexByName(const std::string& name);  // -1 for a name without a record
    bool getIsDualChannelProgByName(const std::string& name);
    std::string getLabelByName(const std::string& name);
    std::string getHilfeTextByName(const std::string& name);
    std::string getDauerByName(const std::string& name);
    std::string getURLTextByName(const std::string& name);
    std::uint32_t getColorByName(const std::string& name);
    double getAnimateByName(const std::string& name);
    bool getFshowByName(const std::string& name);
    std::string getRefByName(const std::string& name);
    bool isSeqProgMitButName(const std::string& name);
    bool isAutoProgMitButName(const std::string& name);

    // ---- queries by programme number

    ParameterRow& getProgByIndex(int n);
    ParameterRow& getProgB_ByIndex(int n);
    std::string getLabelByIndex(int n) const;
    std::uint32_t getColorByIndex(int n);  // 0 when no button carries the number
    double getAnimateByIndex(int n);       // 0 when no button carries the number
    std::string getProgrammName(int n) const;
    bool getMessEnableByIndex(int n) const;
    bool getFshowByIndex(int n) const;
    std::string getRefByIndex(int n) const;
    bool isSeqProgMitIndex(int n) const;
    // The number of programmes of the loaded catalogue (0 before the first load).
    int programmeCount() const { return static_cast<int>(names_.size()); }
    // The steps of programme n (empty for an ordinary programme or no programme n).
    CatalogueSequence getSequenceByIndex(int n) const;
    // The nine texts of programme n: Stromform, Amplitude, Frequenz, Dauer, Label, Mess, Fshow,
    // Ref, Typ (rows of the default table have five); empty when there is no row n.
    std::vector<std::string> getProgValuesByIndex(int n) const;

    // ---- button table and pages

    ButtonTable& giveButtonObj();
    ButtonTable& renewButtonObj();
    void buttonObjektNull();
    bool hasButtonObj() const { return buttonTable_ != nullptr; }
    // The page list once built (root element `seiten`); before that the document's own `seiten`.
    pugi::xml_node getSeitenXmlList() const;
    std::uint32_t getSeitenBackcolorByNumber(const std::string& nr) const;
    std::string getSeitenAliasByNumber(const std::string& nr) const;

    // The path of a page picture (under "seiten/") or a help picture (under "Hilfe/") in the app
    // directory; none (with a trace line) when the name is not a plain file name.
    static std::optional<std::string> pagePicturePath(const std::string& image);
    static std::optional<std::string> helpPicturePath(const std::string& hilfeDatei);

    // ---- number helpers

    // Four byte values, most significant first, of number × factor (see the parameter row);
    // all 0 when the product is negative or outside the range frequencyInRange allows.
    static std::array<int, 4> make4BytesFromNumber(double number, double factor);
    // Whether number × factor (rounded) is a whole number of units that make4BytesFromNumber
    // can take the low four bytes of; a missing number (NaN) counts as in range.
    static bool frequencyInRange(double number, double factor);
    static constexpr double kWholeUnitsLimit = 9223372036854775808.0;  // 2^63
    // An unsigned number written in decimal or in hexadecimal after "0x"; 0 when it is none or
    // beyond 32 bits (traced).
    static std::uint32_t parseColor(const std::string& text);

    // ---- text object and server link

    ErrorStrings& getErrorStrings() { return myError; }
    void setErrorStrings(ErrorStrings* texts);
    void setAlert_mc(AlertSym* alert);
    bool sentAdress(const std::string& address, const std::string& randomText);
    bool sendComplianceData(const std::string& record);
    std::string getRnd();
    bool sendKeyData(const std::string& shownCode);

private:
    Programme();

    struct ProgName {
        std::string name;
        std::string label;
    };

    // loading
    enum class ReadKind { Copy, Shipped, Fallback };  // Fallback: the shipped file after a failed copy
    void readFile(const std::string& path, ReadKind kind);
    void inprocessXMLData(std::string text, ReadKind kind);
    void inprocessXMLDataError(const std::string& reason, bool shipped);
    void finishRead();
    bool integrityTest(const std::string& text, const std::string& tag);
    std::string digest(std::string_view covered);
    void adopt(pugi::xml_document& doc, std::string text, const std::string& tag);
    void outprocessXMLData();
    void writeFailed(const std::string& reason);
    void dispatchProgramme(const std::string& value);
    void dispatchError(const std::string& key);

    // tables
    void fillDefaultTable();
    void buildProgrammeTables();
    void makeDeztoHex();
    void komprimiereSeiten();
    const ButtonRecord* record(const std::string& name) const;
    const ButtonRecord* buttonForPrnr(int n);
    pugi::xml_node programmNode(int n) const;
    std::string sequenzheaderText(int n) const;
    std::string value(int n, std::size_t column) const;
    ParameterRow& rowOrScratch(int n);

    std::unique_ptr<ServerLink> mySocket_;
    EventDispatcher* eventParent_ = nullptr;
    std::string progsText_;
    std::string loadedAddress_ = NO_DEVICE;
    std::optional<std::string> requestedLanguage_;
    bool oldNaming_ = false;
    bool reading_ = false;
    std::optional<std::string> pendingRead_;
    // Shared with the work this instance posts; cleared when it dies, so late work does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::vector<ProgName> names_;
    std::vector<std::vector<std::string>> values_;
    std::vector<ParameterRow> paramRows_;
    ParameterRow scratch_{};

    std::unique_ptr<ButtonTable> buttonTable_;
    pugi::xml_document pageList_;
    bool pageListBuilt_ = false;
    std::vector<std::optional<int>> pagePlaces_;  // per document `seite`: its new place, or none
};

}  // namespace mivra
