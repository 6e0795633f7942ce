#include "core/error_strings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/user_trace.h"

namespace mivra {

namespace {

const char* const kTag = "65.10 ErrorStrings_package ErrorStrings";

// An open-addressing index from 64-bit keys to 32-bit values, for the table's two lookups.
// The table is refilled at every catalogue load with tens of thousands of entries; a node
// per entry (as a std::unordered_map makes) costs more than all the rest of the fill.
class FlatIndex {
public:
    // Keeps the first value stored under a key; false when the key was there already.
    bool tryEmplace(std::uint64_t key, std::uint32_t value) {
        if ((used_ + 1) * 2 > slots_.size()) grow((used_ + 1) * 2);
        Slot& s = slots_[probe(key)];
        if (s.filled) return false;
        s = {key, value, true};
        ++used_;
        return true;
    }
    const std::uint32_t* find(std::uint64_t key) const {
        if (slots_.empty()) return nullptr;
        const Slot& s = slots_[probe(key)];
        return s.filled ? &s.value : nullptr;
    }
    // Room for n keys without growing.
    void reserve(std::size_t n) {
        if (n * 2 > slots_.size()) grow(n * 2);
    }
    // Empties the index and keeps its room for the next fill.
    void clear() {
        if (used_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t value = 0;
        bool filled = false;
    };

    static std::size_t mix(std::uint64_t k) {
        // The finaliser of splitmix64: spreads the packed numbers over every bit.
        k ^= k >> 30;
        k *= 0xbf58476d1ce4e5b9ULL;
        k ^= k >> 27;
        k *= 0x94d049bb133111ebULL;
        k ^= k >> 31;
        return static_cast<std::size_t>(k);
    }
    // The slot holding the key, or the empty slot where it belongs (the index is never full).
    std::size_t probe(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = mix(key) & mask;
        while (slots_[i].filled && slots_[i].key != key) i = (i + 1) & mask;
        return i;
    }
    void grow(std::size_t atLeast) {
        std::size_t size = 16;
        while (size < atLeast) size *= 2;
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.filled) slots_[probe(s.key)] = s;
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half filled
    std::size_t used_ = 0;
};

// Small numbers for the table's strings, handed out in order of first appearance.
class Names {
public:
    std::uint32_t intern(std::string_view name) {
        auto it = ids_.find(name);
        if (it != ids_.end()) return it->second;
        const auto id = static_cast<std::uint32_t>(ids_.size());
        ids_.emplace(std::string(name), id);
        return id;
    }
    std::optional<std::uint32_t> find(std::string_view name) const {
        auto it = ids_.find(name);
        if (it == ids_.end()) return std::nullopt;
        return it->second;
    }
    void reserve(std::size_t n) { ids_.reserve(n); }
    void clear() { ids_.clear(); }

private:
    // Transparent, so that a lookup by view makes no string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
};

std::uint64_t pack(std::uint32_t high, std::uint32_t low) { return (std::uint64_t{high} << 32) | low; }

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The table in insertion order, with indexes that keep the first match of each lookup.
//
// A fill lays its entries out as a grid: language column c (0-based) holds node i's text at
// entry c * gridNodes + i, so the grid needs no index per entry: the first node of a key (and
// of a key and kind) and the first column of a language say where the first match stands.
// Entries added one by one after a fill (addValue) are indexed by packed numbers: keys, kinds
// and languages are numbered once, a (kind, language) pair is numbered as its column. No
// lookup or insert makes a joined text.
struct Table {
    // The entries' texts, end to end in one buffer, in insertion order.
    std::string text;
    struct Span {
        std::size_t offset, size;
    };
    std::vector<Span> spans;
    std::string language;
    Names keys, kinds, languages;

    // ---- the grid of the last fill
    std::size_t gridNodes = 0;
    std::vector<std::uint32_t> gridFirstColumn;  // language number -> its first column, or kNone
    std::vector<std::uint32_t> gridFirstNode;    // key number -> its first node, or kNone
    FlatIndex gridNodeByKeyKind;                 // (key, kind) -> first node

    // ---- entries added one by one
    FlatIndex columnByKindLanguage;  // (kind, language) -> column number
    FlatIndex byKeyColumn;           // (key, column) -> entry index
    FlatIndex numberByKeyLanguage;   // (key, language) -> place in the language's block
    std::vector<std::uint32_t> countByLanguage;  // entries so far per language number
    std::uint32_t columnCount = 0;

    std::string_view value(std::size_t index) const {
        return std::string_view(text).substr(spans[index].offset, spans[index].size);
    }
    void append(std::string_view value) {
        spans.push_back({text.size(), value.size()});
        text.append(value);
    }
    std::uint32_t languageId(std::string_view name) {
        const std::uint32_t id = languages.intern(name);
        if (id >= countByLanguage.size()) countByLanguage.resize(id + 1, 0);
        return id;
    }
    std::uint32_t columnId(std::uint32_t kind, std::uint32_t lang) {
        const std::uint64_t k = pack(kind, lang);
        if (const std::uint32_t* id = columnByKindLanguage.find(k)) return *id;
        const std::uint32_t id = columnCount++;
        columnByKindLanguage.tryEmplace(k, id);
        return id;
    }
    // The grid column of a language number; kNone when the grid has none.
    std::uint32_t gridColumn(std::uint32_t lang) const {
        return lang < gridFirstColumn.size() ? gridFirstColumn[lang] : kNone;
    }
    void clear() {
        text.clear();
        spans.clear();
        keys.clear();
        kinds.clear();
        languages.clear();
        gridNodes = 0;
        gridFirstColumn.clear();
        gridFirstNode.clear();
        gridNodeByKeyKind.clear();
        columnByKindLanguage.clear();
        byKeyColumn.clear();
        numberByKeyLanguage.clear();
        countByLanguage.clear();
        columnCount = 0;
    }

    // Empties the table and fills it as a grid; text(c, i) is node i's text in column c + 1.
    template <typename TextOf>
    void fill(const std::vector<std::string>& names, const std::vector<std::string>& kindOfNode,
              std::size_t languageColumns, std::size_t nodeCount, const std::vector<std::string_view>& keyOfNode,
              TextOf textOf) {
        clear();
        gridNodes = nodeCount;
        keys.reserve(nodeCount);
        const std::string noKind;
        for (std::size_t i = 0; i < nodeCount; ++i) {
            const std::uint32_t k = keys.intern(keyOfNode[i]);
            if (k >= gridFirstNode.size()) gridFirstNode.resize(k + 1, kNone);
            if (gridFirstNode[k] == kNone) gridFirstNode[k] = static_cast<std::uint32_t>(i);
            const std::uint32_t kd = kinds.intern(i < kindOfNode.size() ? kindOfNode[i] : noKind);
            gridNodeByKeyKind.tryEmplace(pack(k, kd), static_cast<std::uint32_t>(i));
        }
        spans.reserve(nodeCount * languageColumns);
        for (std::size_t c = 0; c < languageColumns; ++c) {
            const std::uint32_t lang = languageId(names[c + 1]);
            if (lang >= gridFirstColumn.size()) gridFirstColumn.resize(lang + 1, kNone);
            if (gridFirstColumn[lang] == kNone) gridFirstColumn[lang] = static_cast<std::uint32_t>(c);
            // Entries added later count on behind the grid's block of their language.
            countByLanguage[lang] += static_cast<std::uint32_t>(nodeCount);
            for (std::size_t i = 0; i < nodeCount; ++i) append(textOf(c + 1, i));
        }
    }
};

Table& table() {
    static Table t;
    return t;
}

int& objectCount() {
    static int n = 0;
    return n;
}

}  // namespace

void Storage::addValue(const std::string& key, const std::string& value, const std::string& kind,
                       const std::string& language) {
    Table& t = table();
    const std::uint32_t lang = t.languageId(language);
    const std::uint32_t k = t.keys.intern(key);
    const std::uint32_t column = t.columnId(t.kinds.intern(kind), lang);
    const auto index = static_cast<std::uint32_t>(t.spans.size());
    t.append(value);
    t.byKeyColumn.tryEmplace(pack(k, column), index);
    t.numberByKeyLanguage.tryEmplace(pack(k, lang), t.countByLanguage[lang]++);
}

std::optional<std::string> Storage::getValue(const std::string& key, const std::string& kind) {
    const Table& t = table();
    const auto k = t.keys.find(key);
    const auto kd = t.kinds.find(kind);
    const auto lang = t.languages.find(t.language);
    if (!k || !kd || !lang) return std::nullopt;
    // The grid's entries stand before every one added later.
    const std::uint32_t c = t.gridColumn(*lang);
    if (c != kNone)
        if (const std::uint32_t* node = t.gridNodeByKeyKind.find(pack(*k, *kd)))
            return std::string(t.value(c * t.gridNodes + *node));
    const std::uint32_t* column = t.columnByKindLanguage.find(pack(*kd, *lang));
    if (!column) return std::nullopt;
    const std::uint32_t* index = t.byKeyColumn.find(pack(*k, *column));
    if (!index) return std::nullopt;
    return std::string(t.value(*index));
}

int Storage::getErrorNumber(const std::string& key) {
    const Table& t = table();
    const auto k = t.keys.find(key);
    const auto lang = t.languages.find(t.language);
    if (!k || !lang) return kNoNumber;
    // In the grid a node's place in its language's first block is the node's own place.
    if (t.gridColumn(*lang) != kNone && *k < t.gridFirstNode.size() && t.gridFirstNode[*k] != kNone)
        return static_cast<int>(t.gridFirstNode[*k]);
    const std::uint32_t* place = t.numberByKeyLanguage.find(pack(*k, *lang));
    return place ? static_cast<int>(*place) : kNoNumber;
}

const std::string& Storage::language() { return table().language; }

void Storage::setLanguage(const std::string& code) { table().language = code; }

void Storage::clear() {
    // The language stays; the buffers keep their room for the next fill.
    table().clear();
}

std::size_t Storage::size() { return table().spans.size(); }

ErrorStrings::ErrorStrings() {
    ++objectCount();
    UserTrace::getInstance().print(kTag, "Errorstrings Initialisierung! " + std::to_string(objectCount()));
}

int ErrorStrings::giveCount() { return objectCount(); }

std::string ErrorStrings::lookup(const std::string& key, const char* kind) const {
    return Storage::getValue(key, kind).value_or(key);
}

std::string ErrorStrings::getGuiText(const std::string& key) const { return lookup(key, GUI_TEXT); }
std::string ErrorStrings::getErrorText(const std::string& key) const { return lookup(key, GUI_TEXT); }
std::string ErrorStrings::getIconText(const std::string& key) const { return lookup(key, ICON_TEXT); }
std::string ErrorStrings::getHilfeText(const std::string& key) const { return lookup(key, HILFE_TEXT); }

void ErrorStrings::setLanguage(const std::string& code) {
    UserTrace::getInstance().print("65.11 ErrorStrings_package ErrorStrings.setLanguage", code);
    Storage::setLanguage(code);
}

std::string ErrorStrings::getLanguage() const { return Storage::language(); }

int ErrorStrings::getErrorNumber(const std::string& key) const { return Storage::getErrorNumber(key); }

namespace {

// The language columns a fill takes: the key column and languages both present, less the key.
std::size_t languageColumnsOf(std::size_t columns, std::size_t names) {
    const std::size_t usable = std::min(columns, names);
    return usable > 0 ? usable - 1 : 0;
}

}  // namespace

void ErrorStrings::speicherAlleKnotenArray(const std::vector<std::vector<std::string>>& columns,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& kinds) {
    std::vector<std::vector<std::string_view>> views;
    views.reserve(columns.size());
    for (const auto& column : columns) views.emplace_back(column.begin(), column.end());
    speicherAlleKnotenViews(views, names, kinds);
}

void ErrorStrings::speicherAlleKnotenViews(const std::vector<std::vector<std::string_view>>& columns,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& kinds) {
    sprachen = names;
    if (columns.empty()) {
        Storage::clear();
    } else {
        table().fill(names, kinds, languageColumnsOf(columns.size(), names.size()), columns[0].size(), columns[0],
                     [&columns](std::size_t c, std::size_t i) {
                         return i < columns[c].size() ? columns[c][i] : std::string_view();
                     });
    }
    UserTrace::getInstance().print("65.12 ErrorStrings_package ErrorStrings.speicherAlleKnotenArray",
                                   "Storage written! " + std::to_string(objectCount()));
}

}  // namespace mivra
