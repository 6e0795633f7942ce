/*
 * Holds a dynamically typed value in the manner of ECMAScript and converts it to and from JSON. A
 * type tag decides which field counts, and accessors check it first, so a call on the wrong type
 * yields a fallback, an empty result or no change rather than an error. Texts, lists and records
 * sit behind shared pointers; deepCopy() builds separate lists and records. JSON passes through an
 * ordered tree in both directions, which keeps the members of a record in order.
 */
#include "runtime/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace mivra {

namespace {
// Gives asText() something to refer to when the value is no text, as it returns a reference.
const std::string kEmptyText;
}

Value::Value(std::nullptr_t) : type_(Type::Null) {}
Value::Value(bool b) : type_(Type::Boolean), bool_(b) {}
Value::Value(int n) : type_(Type::Number), number_(n) {}
Value::Value(unsigned n) : type_(Type::Number), number_(n) {}
Value::Value(long n) : type_(Type::Number), number_(static_cast<double>(n)) {}
Value::Value(long long n) : type_(Type::Number), number_(static_cast<double>(n)) {}
Value::Value(unsigned long n) : type_(Type::Number), number_(static_cast<double>(n)) {}
Value::Value(double n) : type_(Type::Number), number_(n) {}
// A null pointer becomes an empty text. Without this overload a string literal would convert to
// bool.
Value::Value(const char* text) : Value(std::string(text ? text : "")) {}
Value::Value(std::string text) : type_(Type::Text), text_(std::make_shared<std::string>(std::move(text))) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}

Value Value::list(std::initializer_list<Value> items) {
    Value v;
    v.type_ = Type::List;
    v.list_ = std::make_shared<List>(items);
    return v;
}

Value Value::record(std::initializer_list<Member> members) {
    Value v;
    v.type_ = Type::Record;
    v.members_ = std::make_shared<Members>();
    // Going through set() keeps names unique: a:1, b:2, a:3 gives a:3, b:2.
    for (const auto& m : members) v.set(m.first, m.second);
    return v;
}

bool Value::asBool(bool fallback) const { return type_ == Type::Boolean ? bool_ : fallback; }

// Nothing is converted: the text "5" gives the fallback, not 5.
double Value::asNumber(double fallback) const { return type_ == Type::Number ? number_ : fallback; }

std::int32_t Value::asInt(std::int32_t fallback) const {
    if (type_ != Type::Number) return fallback;
    // NaN and the infinities are numbers, so they give 0 and not the fallback.
    if (!std::isfinite(number_)) return 0;
    // ECMAScript ToInt32: truncate, then wrap modulo 2^32.
    const double t = std::trunc(number_);
    // fmod keeps the sign, so a negative remainder is lifted by 2^32 before the unsigned cast. For
    // -1.5: t is -1, m is -1, u is 4294967295 and the result is -1. Likewise 2147483648 comes out
    // as -2147483648.
    const double m = std::fmod(t, 4294967296.0);
    auto u = static_cast<std::uint32_t>(static_cast<std::int64_t>(m < 0 ? m + 4294967296.0 : m));
    return static_cast<std::int32_t>(u);
}

const std::string& Value::asText() const { return type_ == Type::Text ? *text_ : kEmptyText; }

std::optional<std::string> Value::textOr() const {
    if (type_ == Type::Text) return *text_;
    return std::nullopt;
}

// Only an empty text is false, so "0" and "false" are true, and so are empty lists and records.
bool Value::truthy() const {
    switch (type_) {
    case Type::Undefined:
    case Type::Null: return false;
    case Type::Boolean: return bool_;
    case Type::Number: return number_ != 0 && !std::isnan(number_);
    case Type::Text: return !text_->empty();
    case Type::List:
    case Type::Record: return true;
    }
    return false;
}

std::string numberToString(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero too, which would otherwise print as "-0".
    if (n == 0) return "0";
    // Whole numbers below 1e21 are printed without an exponent: at most 21 digits and a sign,
    // which fits the buffer. 1e20 gives a 1 and twenty zeros, while 1e21 goes on to the shortest
    // form, "1e+21".
    if (std::trunc(n) == n && std::fabs(n) < 1e21) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed, 0);
        return std::string(buf, res.ptr);
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, n);  // shortest form that reads back the same
    return std::string(buf, res.ptr);
}

std::string Value::toString() const {
    switch (type_) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Boolean: return bool_ ? "true" : "false";
    case Type::Number: return numberToString(number_);
    case Type::Text: return *text_;
    // Nested lists run together without brackets: [1, null, [2, 3]] gives "1,,2,3".
    case Type::List: {
        std::string out;
        for (std::size_t i = 0; i < list_->size(); ++i) {
            if (i) out += ',';
            const Value& item = (*list_)[i];
            // The original runtime shows missing list items as empty.
            if (!item.isMissing()) out += item.toString();
        }
        return out;
    }
    case Type::Record: return "[object Object]";
    }
    return {};
}

std::size_t Value::size() const { return type_ == Type::List ? list_->size() : 0; }

// An index past the end gives a default value, so callers need no range check.
Value Value::at(std::size_t index) const {
    if (type_ != Type::List || index >= list_->size()) return {};
    return (*list_)[index];
}

void Value::push(Value item) {
    if (type_ == Type::List) list_->push_back(std::move(item));
}

void Value::setAt(std::size_t index, Value item) {
    if (type_ != Type::List) return;
    // Grows the list to reach the index, filling the gap with default values: setting item 4 of a
    // two-item list makes it five long.
    if (index >= list_->size()) list_->resize(index + 1);
    (*list_)[index] = std::move(item);
}

void Value::removeAt(std::size_t index) {
    if (type_ == Type::List && index < list_->size()) list_->erase(list_->begin() + static_cast<long>(index));
}

// Direct access to the items, null for any other type. The pointer does not keep the list alive.
Value::List* Value::listItems() { return type_ == Type::List ? list_.get() : nullptr; }
const Value::List* Value::listItems() const { return type_ == Type::List ? list_.get() : nullptr; }

Value Value::get(std::string_view key) const {
    if (type_ != Type::Record) return {};
    for (const auto& m : *members_)
        if (m.first == key) return m.second;
    return {};
}

bool Value::has(std::string_view key) const {
    if (type_ != Type::Record) return false;
    for (const auto& m : *members_)
        if (m.first == key) return true;
    return false;
}

// A known key keeps its place and gets the new value; a new one goes to the end. The order of keys
// is therefore that of first insertion. Lookup walks the members one by one.
void Value::set(std::string_view key, Value v) {
    if (type_ != Type::Record) return;
    for (auto& m : *members_) {
        if (m.first == key) {
            m.second = std::move(v);
            return;
        }
    }
    members_->emplace_back(std::string(key), std::move(v));
}

bool Value::remove(std::string_view key) {
    if (type_ != Type::Record) return false;
    for (auto it = members_->begin(); it != members_->end(); ++it) {
        if (it->first == key) {
            members_->erase(it);
            // Returns at once, because the erase has invalidated the iterator.
            return true;
        }
    }
    return false;
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (type_ == Type::Record)
        for (const auto& m : *members_) out.push_back(m.first);
    return out;
}

Value::Members* Value::members() { return type_ == Type::Record ? members_.get() : nullptr; }
const Value::Members* Value::members() const { return type_ == Type::Record ? members_.get() : nullptr; }

Value Value::deepCopy() const {
    if (type_ == Type::List) {
        Value out = Value::list();
        for (const auto& item : *list_) out.push(item.deepCopy());
        return out;
    }
    if (type_ == Type::Record) {
        Value out = Value::record();
        // Appends directly instead of calling set(): the members come from an existing record, so
        // no search for duplicates is needed.
        for (const auto& m : *members_) out.members_->emplace_back(m.first, m.second.deepCopy());
        return out;
    }
    return *this;
}

// Compares by content, and undefined does not equal null. Members are compared in order, so
// records with the same members in another order differ.
bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Boolean: return bool_ == o.bool_;
    case Type::Number: return number_ == o.number_;
    case Type::Text: return *text_ == *o.text_;
    // Sharing the same list settles it without a walk. It also makes a list holding NaN equal to
    // itself, although NaN equals no number.
    case Type::List: return list_ == o.list_ || *list_ == *o.list_;
    case Type::Record: return members_ == o.members_ || *members_ == *o.members_;
    }
    return false;
}

// Lists and records are the same only when they share storage, so two separate empty lists are
// not; other types compare by value.
bool Value::sameAs(const Value& o) const {
    if (type_ != o.type_) return false;
    if (type_ == Type::List) return list_ == o.list_;
    if (type_ == Type::Record) return members_ == o.members_;
    return *this == o;
}

namespace {

using Json = nlohmann::ordered_json;

// Builds the tree that toJson() prints. An undefined list item becomes null so that later items
// keep their positions, while an undefined record member is left out.
Json toJsonTree(const Value& v) {
    switch (v.type()) {
    case Value::Type::Undefined:
    case Value::Type::Null: return nullptr;
    case Value::Type::Boolean: return v.asBool();
    case Value::Type::Number: {
        const double n = v.asNumber();
        // JSON has no NaN or infinity, so these are written as null and read back as null.
        if (!std::isfinite(n)) return nullptr;
        // Whole numbers below 2^53 go out as integers, so 3.0 is written "3" and not "3.0".
        // Doubles hold every integer in that range exactly.
        if (std::trunc(n) == n && std::fabs(n) < 9007199254740992.0) return static_cast<std::int64_t>(n);
        return n;
    }
    case Value::Type::Text: return v.asText();
    case Value::Type::List: {
        Json arr = Json::array();
        for (const auto& item : *v.listItems()) arr.push_back(toJsonTree(item));
        return arr;
    }
    case Value::Type::Record: {
        Json obj = Json::object();
        for (const auto& m : *v.members())
            if (!m.second.isUndefined()) obj[m.first] = toJsonTree(m.second);
        return obj;
    }
    }
    return nullptr;
}

// Every JSON number becomes a double, so integers beyond 2^53 may be rounded.
Value fromJsonTree(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return Value::null();
    case Json::value_t::boolean: return Value(j.get<bool>());
    case Json::value_t::number_integer: return Value(static_cast<double>(j.get<std::int64_t>()));
    case Json::value_t::number_unsigned: return Value(static_cast<double>(j.get<std::uint64_t>()));
    case Json::value_t::number_float: return Value(j.get<double>());
    case Json::value_t::string: return Value(j.get<std::string>());
    case Json::value_t::array: {
        Value out = Value::list();
        for (const auto& item : j) out.push(fromJsonTree(item));
        return out;
    }
    case Json::value_t::object: {
        Value out = Value::record();
        for (auto it = j.begin(); it != j.end(); ++it) out.set(it.key(), fromJsonTree(it.value()));
        return out;
    }
    default: return {};
    }
}

}  // namespace

// The indent is the number of spaces per level; a negative one puts everything on one line.
std::string Value::toJson(int indent) const {
    // Invalid UTF-8 in a text is replaced rather than aborting the whole write.
    return toJsonTree(*this).dump(indent, ' ', false, Json::error_handler_t::replace);
}

// The number in this text is written by hand and has to follow the default limit that fromJson()
// relies on.
const char* const Value::kTooDeep = "nested deeper than 64 levels";

// Counts open brackets in one pass without recursion. With a limit of 1, "[[1]]" fails at the
// second bracket. It does not check that brackets match or that the JSON is valid; the parser does
// that.
bool Value::nestingWithin(std::string_view json, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        // Brackets inside a string are text and must not count.
        if (inString) {
            if (c == '\\') ++i;  // the escaped character is no quote
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth) return false;
            break;
        case ']':
        case '}':
            // A stray closing bracket must not push the depth below 0, or deeper nesting after it
            // would pass.
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return true;
}

// Answers no value for input that is too deep or malformed, empty input included. The reason goes
// to *error, which is left untouched on success.
std::optional<Value> Value::fromJson(std::string_view json, std::string* error) {
    // The conversion below recurses once a level: deep input is refused before it is parsed.
    if (!nestingWithin(json)) {
        if (error) *error = kTooDeep;
        return std::nullopt;
    }
    try {
        return fromJsonTree(Json::parse(json));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace mivra
