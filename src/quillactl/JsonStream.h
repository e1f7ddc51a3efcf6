#pragma once

// Writes JSON text as it goes, indented, with the members in the order they are written (so
// that an export reads like the diary and diffs well between two exports).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quilla::ctl {

class JsonStream
{
public:
    explicit JsonStream(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    // An array written on one line, for short lists of plain values.
    void BeginInlineArray();
    void EndArray();
    // The name of the next member of the current object.
    JsonStream& Key(std::string_view name);

    // Strings must be UTF-8.
    void String(std::string_view value);
    void Int(std::int64_t value);
    // The shortest text that reads back as the same float; null when it is not finite.
    void Float(float value);
    // The same for a double: figures worked out rather than stored (a q of 1e-50).
    void Double(double value);
    void Bool(bool value);
    void Null();

    // Shorthands for one member.
    void Member(std::string_view name, std::string_view value) { Key(name).String(value); }
    void Member(std::string_view name, const char* value) { Key(name).String(value); }
    void Member(std::string_view name, const std::string& value) { Key(name).String(value); }
    void Member(std::string_view name, std::int64_t value) { Key(name).Int(value); }
    void Member(std::string_view name, int value) { Key(name).Int(value); }
    void Member(std::string_view name, bool value) { Key(name).Bool(value); }

private:
    void BeforeValue();
    void Open(char bracket, bool inlined);
    void Close(char bracket);
    void NewLine();
    void Escaped(std::string_view text);

    struct Level
    {
        bool empty = true;
        bool inlined = false;
    };
    std::string& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

} // namespace quilla::ctl
