#include "forms/posix/charset.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>

namespace forms::posix {
namespace {

constexpr std::string_view replacement_utf8 = "\xEF\xBF\xBD";

// The name without case, '-' or '_': "utf8", "UTF-8" and "utf_8" are one.
std::string canonical(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != '-' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

class Converter {
  public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-8", from.c_str())) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::string convert(std::string_view bytes) {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 2);
        char* in = const_cast<char*>(bytes.data());
        std::size_t in_left = bytes.size();
        char buffer[4096];
        while (in_left > 0) {
            char* next = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t done = iconv(cd_, &in, &in_left, &next, &room);
            out.append(buffer, static_cast<std::size_t>(next - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: a byte that is no character here, or a
            // sequence cut off by the end; it shows as U+FFFD and the rest
            // still converts.
            out += replacement_utf8;
            ++in;
            --in_left;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        // Flush a stateful encoding's shift back to its initial state.
        char* next = buffer;
        std::size_t room = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &next, &room);
        out.append(buffer, static_cast<std::size_t>(next - buffer));
        return out;
    }

  private:
    iconv_t cd_;
};

} // namespace

bool reads_as_utf8(std::string_view charset) {
    const std::string name = canonical(charset);
    return name.empty() || name == "utf8" || name == "ansix3.41968" || name == "ascii" ||
           name == "usascii";
}

std::optional<std::string> to_utf8(std::string_view bytes, std::string_view charset) {
    if (reads_as_utf8(charset))
        return std::nullopt;
    Converter converter{std::string(charset)};
    if (!converter.ok())
        return std::nullopt;
    return converter.convert(bytes);
}

} // namespace forms::posix
