#include "core/error_strings.h"

#include <algorithm>
#include <cstdint>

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
    std::uint32_t intern(const std::string& name) {
        return ids_.try_emplace(name, static_cast<std::uint32_t>(ids_.size())).first->second;
    }
    std::optional<std::uint32_t> find(const std::string& name) const {
        auto it = ids_.find(name);
        if (it == ids_.end()) return std::nullopt;
        return it->second;
    }
    void reserve(std::size_t n) { ids_.reserve(n); }
    void clear() { ids_.clear(); }

private:
    std::unordered_map<std::string, std::uint32_t> ids_;
};

std::uint64_t pack(std::uint32_t high, std::uint32_t low) { return (std::uint64_t{high} << 32) | low; }

// The table in insertion order, with indexes that keep the first match of each lookup. Keys,
// kinds and languages are numbered once; an entry's (kind, language) pair is numbered as its
// column, so both indexes are keyed by two packed numbers and no joined text is ever made.
struct Table {
    std::vector<std::string> values;  // the entries' texts, in insertion order
    std::string language;
    Names keys, kinds, languages;
    FlatIndex columnByKindLanguage;  // (kind, language) -> column number
    FlatIndex byKeyColumn;           // (key, column) -> entry index
    FlatIndex numberByKeyLanguage;   // (key, language) -> place in the language's block
    std::vector<std::uint32_t> countByLanguage;  // entries so far per language number
    std::uint32_t columnCount = 0;

    std::uint32_t languageId(const std::string& name) {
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
    void add(std::uint32_t key, std::uint32_t column, std::uint32_t lang, std::string value) {
        const auto index = static_cast<std::uint32_t>(values.size());
        values.push_back(std::move(value));
        byKeyColumn.tryEmplace(pack(key, column), index);
        const std::uint32_t place = countByLanguage[lang]++;
        numberByKeyLanguage.tryEmplace(pack(key, lang), place);
    }
    void clear() {
        values.clear();
        keys.clear();
        kinds.clear();
        languages.clear();
        columnByKindLanguage.clear();
        byKeyColumn.clear();
        numberByKeyLanguage.clear();
        countByLanguage.clear();
        columnCount = 0;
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
    t.add(t.keys.intern(key), t.columnId(t.kinds.intern(kind), lang), lang, value);
}

std::optional<std::string> Storage::getValue(const std::string& key, const std::string& kind) {
    const Table& t = table();
    const auto k = t.keys.find(key);
    const auto kd = t.kinds.find(kind);
    const auto lang = t.languages.find(t.language);
    if (!k || !kd || !lang) return std::nullopt;
    const std::uint32_t* column = t.columnByKindLanguage.find(pack(*kd, *lang));
    if (!column) return std::nullopt;
    const std::uint32_t* index = t.byKeyColumn.find(pack(*k, *column));
    if (!index) return std::nullopt;
    return t.values[*index];
}

int Storage::getErrorNumber(const std::string& key) {
    const Table& t = table();
    const auto k = t.keys.find(key);
    const auto lang = t.languages.find(t.language);
    if (!k || !lang) return kNoNumber;
    const std::uint32_t* place = t.numberByKeyLanguage.find(pack(*k, *lang));
    return place ? static_cast<int>(*place) : kNoNumber;
}

const std::string& Storage::language() { return table().language; }

void Storage::setLanguage(const std::string& code) { table().language = code; }

void Storage::clear() {
    // The language stays; the indexes keep their room for the next fill.
    table().clear();
}

std::size_t Storage::size() { return table().values.size(); }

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

void ErrorStrings::speicherAlleKnotenArray(std::vector<std::vector<std::string>> columns,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& kinds) {
    sprachen = names;
    Storage::clear();
    if (!columns.empty()) {
        Table& t = table();
        const auto& keys = columns[0];
        const std::size_t usable = std::min(columns.size(), names.size());  // the key column and the languages
        // Every node's key and kind are numbered once, not once per language.
        t.keys.reserve(keys.size());
        std::vector<std::uint32_t> keyIds(keys.size()), kindIds(keys.size());
        const std::string noKind;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keyIds[i] = t.keys.intern(keys[i]);
            kindIds[i] = t.kinds.intern(i < kinds.size() ? kinds[i] : noKind);
        }
        const std::size_t entries = keys.size() * (usable > 0 ? usable - 1 : 0);
        t.values.reserve(entries);
        t.byKeyColumn.reserve(entries);
        t.numberByKeyLanguage.reserve(entries);
        for (std::size_t c = 1; c < columns.size() && c < names.size(); ++c) {
            const std::uint32_t lang = t.languageId(names[c]);
            auto& texts = columns[c];
            // The column of the last kind seen: nodes of one kind mostly stand together.
            std::uint32_t lastKind = 0, column = 0;
            bool haveColumn = false;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (!haveColumn || kindIds[i] != lastKind) {
                    lastKind = kindIds[i];
                    column = t.columnId(lastKind, lang);
                    haveColumn = true;
                }
                t.add(keyIds[i], column, lang, i < texts.size() ? std::move(texts[i]) : std::string());
            }
        }
    }
    UserTrace::getInstance().print("65.12 ErrorStrings_package ErrorStrings.speicherAlleKnotenArray",
                                   "Storage written! " + std::to_string(objectCount()));
}

}  // namespace mivra
