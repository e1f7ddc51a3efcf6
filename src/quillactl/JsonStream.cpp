/*
 * Builds indented JSON text straight into the caller's string. Each open object or array has a
 * Level on levels_, recording whether anything was written in it and whether it stays on one line.
 * BeforeValue checks the innermost Level to place commas and line breaks before every key or
 * value. Key sets afterKey_ so the value that follows is written right after the colon. Inside an
 * object, callers write Key and then one value, and close each Begin with its matching End.
 */
#include "quillactl/JsonStream.h"

#include <charconv>
#include <cmath>

namespace quilla::ctl {

void JsonStream::NewLine()
{
    out_ += '\n';
    // Two spaces per open level, so at depth 2 a new line starts with four spaces.
    out_.append(levels_.size() * 2, ' ');
}

void JsonStream::BeforeValue()
{
    // The value of a member follows its key on the same line, and Key has already written the
    // separator.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!levels_.empty()) {
        Level& level = levels_.back();
        if (!level.empty) {
            out_ += level.inlined ? ", " : ",";
        }
        if (!level.inlined) {
            NewLine();
        }
        level.empty = false;
    }
}

JsonStream& JsonStream::Key(std::string_view name)
{
    BeforeValue();
    Escaped(name);
    out_ += ": ";
    afterKey_ = true;
    return *this;
}

void JsonStream::Open(char bracket, bool inlined)
{
    BeforeValue();
    out_ += bracket;
    levels_.push_back({true, inlined});
}

void JsonStream::Close(char bracket)
{
    const Level level = levels_.back();
    // The level is popped before NewLine so the closing bracket is indented at the parent's depth.
    // An empty container closes right after its opening bracket, as {} or [].
    levels_.pop_back();
    if (!level.empty && !level.inlined) {
        NewLine();
    }
    out_ += bracket;
    if (levels_.empty()) {
        // The outermost value ends the document with a newline.
        out_ += '\n';
    }
}

void JsonStream::BeginObject()
{
    Open('{', false);
}

void JsonStream::EndObject()
{
    Close('}');
}

void JsonStream::BeginArray()
{
    Open('[', false);
}

void JsonStream::BeginInlineArray()
{
    Open('[', true);
}

void JsonStream::EndArray()
{
    Close(']');
}

void JsonStream::String(std::string_view value)
{
    BeforeValue();
    Escaped(value);
}

void JsonStream::Int(std::int64_t value)
{
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonStream::Float(float value)
{
    // JSON has no NaN or infinity, so these are written as null.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    char buffer[32];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // value.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonStream::Double(double value)
{
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void JsonStream::Bool(bool value)
{
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonStream::Null()
{
    BeforeValue();
    out_ += "null";
}

void JsonStream::Escaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (u < 0x20) {
                out_ += "\\u00";
                out_ += kHex[u >> 4];
                out_ += kHex[u & 0xF];
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

} // namespace quilla::ctl
