#pragma once
// The dynamic value of stored objects, JSON and signal records.
//
// Lists and records are shared by reference: copying a Value that holds a
// list copies the handle, so a list handed out is the stored list itself.
// Records keep their members in the order they were first set.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivra {

class Value {
public:
    enum class Type { Undefined, Null, Boolean, Number, Text, List, Record };

    using List = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Members = std::vector<Member>;

    Value() = default;  // undefined
    Value(std::nullptr_t);  // null
    Value(bool b);
    Value(int n);
    Value(unsigned n);
    Value(long n);
    Value(long long n);
    Value(unsigned long n);
    Value(double n);
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);

    static Value null() { return Value(nullptr); }
    static Value list(std::initializer_list<Value> items = {});
    static Value record(std::initializer_list<Member> members = {});

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isMissing() const { return type_ == Type::Undefined || type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Boolean; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isText() const { return type_ == Type::Text; }
    bool isList() const { return type_ == Type::List; }
    bool isRecord() const { return type_ == Type::Record; }

    // Typed reads. Each gives its fallback when the value is of another type.
    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0) const;
    // Whole number with the runtime's int conversion: NaN and infinities give 0,
    // other numbers are truncated and wrapped to 32 bits.
    std::int32_t asInt(std::int32_t fallback = 0) const;
    const std::string& asText() const;  // "" unless a text
    std::optional<std::string> textOr() const;  // the text, or nothing

    // Truthiness as the original runtime has it: undefined, null, false, 0, NaN and "" are false.
    bool truthy() const;

    // The runtime's text form: "undefined", "null", "true", "false", whole numbers without ".0",
    // "NaN", texts as they are, lists as their items' text forms joined by ",", records as
    // "[object Object]".
    std::string toString() const;

    // List access. On a value that is no list, size() is 0, at() is undefined and push does nothing.
    std::size_t size() const;
    Value at(std::size_t index) const;
    void push(Value item);
    void setAt(std::size_t index, Value item);  // grows the list with undefined as needed
    void removeAt(std::size_t index);
    List* listItems();  // the shared item vector, or null
    const List* listItems() const;

    // Record access. get() of a missing member is undefined.
    Value get(std::string_view key) const;
    bool has(std::string_view key) const;
    void set(std::string_view key, Value v);  // keeps the place of an existing member
    bool remove(std::string_view key);
    std::vector<std::string> keys() const;
    Members* members();  // the shared member vector, or null
    const Members* members() const;

    // A new value with fresh lists and records all the way down.
    Value deepCopy() const;

    // Same type and same content; lists and records compare by content.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }
    // Same list or record object (or equal scalars).
    bool sameAs(const Value& other) const;

    // JSON with member order kept. Undefined members are left out; NaN and infinities write as null.
    std::string toJson(int indent = -1) const;
    // Text nested deeper than kMaxNesting lists and records is refused like broken JSON.
    static std::optional<Value> fromJson(std::string_view json, std::string* error = nullptr);

    // Deepest nesting of lists and records that outside JSON may have.
    static constexpr int kMaxNesting = 64;
    // Whether the lists and records of a JSON text nest at most maxDepth deep. Only brackets
    // outside strings count; the text is not otherwise checked. Linear, no recursion.
    static bool nestingWithin(std::string_view json, int maxDepth = kMaxNesting);
    // The error text of a refusal for too deep nesting.
    static const char* const kTooDeep;

private:
    Type type_ = Type::Undefined;
    bool bool_ = false;
    double number_ = 0;
    std::shared_ptr<std::string> text_;
    std::shared_ptr<List> list_;
    std::shared_ptr<Members> members_;
};

// The runtime's number to text conversion (whole numbers without ".0", "NaN", "Infinity").
std::string numberToString(double n);

}  // namespace mivra
