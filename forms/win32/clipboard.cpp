/*
 * Converts UTF-8 text to UTF-16 with CR LF line ends, copies it with its terminating NUL into a
 * movable global block, and hands that block to the clipboard. OpenClipboardScope closes the
 * clipboard on every return once it was opened.
 */
#include "forms/win32/clipboard.h"

#include "forms/text/line_ends.h"
#include "forms/win32/wide_text.h"

#include <cstring>
#include <string>

namespace forms::win32 {
namespace {

class OpenClipboardScope {
  public:
    explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != 0) {}
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
    ~OpenClipboardScope() {
        if (open_)
            CloseClipboard();
    }
    bool open() const { return open_; }

  private:
    bool open_;
};

} // namespace

bool copy_to_clipboard(HWND owner, std::string_view text) {
    const std::wstring wide = with_crlf_line_ends(std::wstring_view(to_wide(text)));
    // One wchar_t more for the NUL that c_str() ends with, which CF_UNICODETEXT text needs.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    if (void* target = GlobalLock(memory)) {
        std::memcpy(target, wide.c_str(), bytes);
        GlobalUnlock(memory);
    } else {
        GlobalFree(memory);
        return false;
    }
    const OpenClipboardScope clipboard(owner);
    // Each step runs only after the one before succeeds; on any failure the block is still this
    // function's to free.
    if (!clipboard.open() || !EmptyClipboard() || !SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory); // still ours: the clipboard took nothing
        return false;
    }
    return true; // the clipboard owns the memory now
}

} // namespace forms::win32
