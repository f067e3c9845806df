/*
 * Splits an address into scheme, port, host and path, and joins them again with escaped query
 * parameters. The static parsers each scan the whole address on their own, starting from the host
 * position FindHostStart gives, or from 0 when there is no scheme. The scheme is stored with its
 * "://" and the path without its leading slash, and ToString relies on both.
 */
#include "engine/io/Url.h"

#include <cstring>
#include <string>

#include "engine/core/NumberFormat.h"

namespace KX {

namespace {

bool IsKept(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // strchr also finds the terminating zero of its list, so a zero byte has to be excluded first.
    // Characters such as "&", "=", "?", "%" and "#" are not listed, so a key or value cannot break
    // up the query.
    return c != '\0' && std::strchr("/_.,-~$!|(){}[]<>*^;:'\"", c) != nullptr;
}

// Positions below are byte offsets: every marker searched for is ASCII, so
// they fall on the same characters as character positions would.
size_t HostStartOrZero(const std::string& address) {
    const int start = Url::FindHostStart(utf8string(address));
    return start < 0 ? 0 : static_cast<size_t>(start);
}

}  // namespace

Url::Url(const utf8string& address)
    : m_Port(ParsePort(address)), m_Host(ParseHost(address)), m_Path(ParsePath(address)) {
    const int start = FindHostStart(address);
    if (start > 0) m_Scheme = utf8string(address.Bytes().substr(0, static_cast<size_t>(start)));
}

int Url::FindHostStart(const utf8string& address) {
    const std::string& text = address.Bytes();
    const size_t marker = text.find("://");
    if (marker == std::string::npos) return -1;
    size_t i = marker + 2;
    while (i < text.size() && text[i] == '/') ++i;
    return static_cast<int>(i);
}

utf8string Url::ParseHost(const utf8string& address) {
    const std::string& text = address.Bytes();
    const size_t start = HostStartOrZero(text);
    const size_t end = text.find_first_of("/:", start);
    return utf8string(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

utf8string Url::ParsePath(const utf8string& address) {
    const std::string& text = address.Bytes();
    const size_t slash = text.find('/', HostStartOrZero(text));
    // An existing query stays part of the path: "host/a?b=1" gives "a?b=1".
    return slash == std::string::npos ? utf8string() : utf8string(text.substr(slash + 1));
}

int Url::ParsePort(const utf8string& address) {
    const std::string& text = address.Bytes();
    const size_t start = HostStartOrZero(text);
    const size_t colon = text.find(':', start);
    const size_t slash = text.find('/', start);
    // A colon behind the first slash belongs to the path, so "host/a:1" has port 0.
    if (colon == std::string::npos || (slash != std::string::npos && slash < colon)) return 0;
    const size_t end = slash == std::string::npos ? text.size() : slash;
    // In "host:80/a" the colon is at 4 and the slash at 7, which leaves the two characters "80".
    return StringToInt(utf8string(text.substr(colon + 1, end - colon - 1)));
}

void Url::SetParameter(const utf8string& key, const utf8string& value) {
    for (auto& parameter : m_Parameters)
        if (parameter.first == key) {
            parameter.second = value;
            return;
        }
    m_Parameters.PushBack({key, value});
}

utf8string Url::Escape(const utf8string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text.Bytes()) {
        // A plain char may be negative for bytes from 0x80 up, and the shift below would then
        // index outside kHex.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (IsKept(byte)) {
            out += c;
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes "%20", and a
            // two-byte character gives two such groups.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return utf8string(std::move(out));
}

utf8string Url::GetQuery() const {
    std::string query;
    for (const auto& [key, value] : m_Parameters) {
        // The first pair adds at least its "=", so from the second pair on the string is never
        // empty, even with empty keys.
        if (!query.empty()) query += '&';
        query += Escape(key).Bytes();
        query += '=';
        query += Escape(value).Bytes();
    }
    return utf8string(std::move(query));
}

utf8string Url::ToString() const {
    std::string text = m_Scheme.IsEmpty() ? std::string("http://") : m_Scheme.Bytes();
    text += m_Host.Bytes();
    if (m_Port > 0) text += ":" + std::to_string(m_Port);
    // ParsePath dropped this slash, so it is put back here, also when the path is empty.
    text += '/';
    text += m_Path.Bytes();
    if (!m_Parameters.IsEmpty()) {
        // A second "?" would end up inside the first query's last value.
        text += m_Path.Bytes().find('?') == std::string::npos ? '?' : '&';
        text += GetQuery().Bytes();
    }
    return utf8string(std::move(text));
}

}  // namespace KX
