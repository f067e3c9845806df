#pragma once
// KX::Url: a web address split into scheme, host, port and path, with query
// parameters that are written back percent-escaped, in the order they were
// first set. The application builds the links it opens in the browser with it.

#include <utility>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"

namespace KX {

class Url {
public:
    explicit Url(const utf8string& address);

    // Adds the parameter, or replaces the value of the key in its place.
    void SetParameter(const utf8string& key, const utf8string& value);
    // The pairs key=value joined by "&", without a leading "?".
    utf8string GetQuery() const;
    // "http://" when the address had no scheme; the path as parsed; the
    // parameters after "?", or after "&" when the path holds a query already.
    utf8string ToString() const;

    // Every byte of the text's UTF-8 form that is not a digit, an ASCII
    // letter or one of / _ . , - ~ $ ! | ( ) { } [ ] < > * ^ ; : ' " becomes
    // "%" and two upper-case hexadecimal digits.
    static utf8string Escape(const utf8string& text);
    // Where the host starts: past "://" and every slash after it; -1
    // without "://".
    static int FindHostStart(const utf8string& address);
    static utf8string ParseHost(const utf8string& address);
    static utf8string ParsePath(const utf8string& address);
    // 0 when the address names no port before its path.
    static int ParsePort(const utf8string& address);

    int GetPort() const { return m_Port; }
    const utf8string& GetHost() const { return m_Host; }
    const utf8string& GetPath() const { return m_Path; }
    const utf8string& GetScheme() const { return m_Scheme; }
    const KXVector<std::pair<utf8string, utf8string>>& GetParameters() const { return m_Parameters; }

private:
    int m_Port = 0;
    utf8string m_Host;
    utf8string m_Path;
    utf8string m_Scheme;
    KXVector<std::pair<utf8string, utf8string>> m_Parameters;
};

}  // namespace KX
