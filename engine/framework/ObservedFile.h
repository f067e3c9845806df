#pragma once
// KX::ObservedFile: a file that another party (a synchronisation service)
// may change behind the program's back, and whose new contents it hands in.
// This platform has no such service: nothing observes the file, Refresh does
// nothing and written contents are only acknowledged. Derived classes take
// the handed-in contents through the two notifications.

#include <cstddef>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"

namespace KX {

class ObservedFile : public Interface {
public:
    ObservedFile(const utf8string& fileName, const utf8string& fullPath, const utf8string& extra);
    ~ObservedFile() override;

    ObservedFile(const ObservedFile&) = delete;
    ObservedFile& operator=(const ObservedFile&) = delete;

    // The contents of the file as the other party read them.
    virtual bool OnContentsRead(const void* contents, size_t size, const utf8string& fileName);
    // Whether contents of that size are worth handing in.
    virtual bool AcceptsSize(size_t size) const { return size > 0; }
    // The contents after the other party changed the file.
    virtual bool OnContentsChanged(const utf8string& fileName, const void* contents, size_t size,
                                   const utf8string& extra);

    // Asks the other party for the current contents.
    void Refresh() {}
    // Tells the other party what the program wrote.
    bool OnContentsWritten(const utf8string& text) {
        (void)text;
        return true;
    }
    // Whether a watching service is attached; none is on this platform.
    bool IsObserved() const { return m_Handle != nullptr; }

    const utf8string& GetFileName() const { return m_FileName; }
    const utf8string& GetFullPath() const { return m_FullPath; }

private:
    void* m_Handle = nullptr;
    utf8string m_FileName;
    utf8string m_FullPath;
    utf8string m_Extra;
};

}  // namespace KX
