// A server that refuses the connection says why, and the program passes
// that reason on in its one line instead of letting the X libraries print
// theirs; a display that takes the connection and never answers is given up
// on after a bounded wait, also with one line.
#include "brevon_test.h"

#include "display_proxy.h"
#include "harness/child_process.h"
#include "harness/limits.h"
#include "harness/xvfb_server.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace e2e {
namespace {

// The program's one line, "brevon: cannot open display '<name>': <reason>",
// and its failure status.
void expect_one_line_with_reason(ChildProcess& brevon, std::chrono::milliseconds limit,
                                 const std::string& display, const std::string& reason) {
    const auto status = brevon.wait_for_exit(limit);
    ASSERT_TRUE(status) << "the program waited instead of failing";
    EXPECT_TRUE(status->failure()) << *status;
    const std::string& err = brevon.stderr_text();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.starts_with("brevon: cannot open display '" + display + "': ")) << err;
    EXPECT_NE(err.find(reason), std::string::npos) << err;
    EXPECT_EQ(brevon.stdout_text(), "");
}

// An authority file with one MIT-MAGIC-COOKIE-1 entry, in the format xauth
// writes: each field a big-endian 16-bit length and its bytes.
class CookieFile {
  public:
    CookieFile()
        : path_(std::string(::testing::TempDir()) + "brevon-cookie-" + std::to_string(::getpid())) {
        std::ofstream file(path_, std::ios::binary);
        const auto field = [&file](const std::string& bytes) {
            file.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size()));
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
        file.put(1).put(0); // FamilyLocal (256)
        field("localhost");
        field("0");
        field("MIT-MAGIC-COOKIE-1");
        field("0123456789abcdef");
    }
    ~CookieFile() { std::remove(path_.c_str()); }
    CookieFile(const CookieFile&) = delete;
    CookieFile& operator=(const CookieFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST(RefusedConnection, WithoutAuthorisationGivesTheServersReason) {
    CookieFile cookie;
    XvfbServer server(ScreenConfig{}, {"-auth", cookie.path()});
    ChildProcess brevon({BrevonTest::binary(),
                         {"Backup finished"},
                         server.display_name(),
                         {"XAUTHORITY=/dev/null"}});
    expect_one_line_with_reason(brevon, exit_limit, server.display_name(),
                                "Authorization required");
}

struct XCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

TEST(RefusedConnection, WhenTheServerHasNoRoomGivesTheServersReason) {
    XvfbServer server(ScreenConfig{}, {"-maxclients", "64"});
    std::vector<std::unique_ptr<Display, XCloser>> taken;
    for (int i = 0; i < 64; ++i) {
        Display* display = XOpenDisplay(server.display_name().c_str());
        if (!display)
            break;
        taken.emplace_back(display);
    }
    ASSERT_GT(taken.size(), 0u) << "the server took no client at all";
    ASSERT_LT(taken.size(), 64u) << "the server took every client the test offered";

    ChildProcess brevon({BrevonTest::binary(), {"Backup finished"}, server.display_name()});
    expect_one_line_with_reason(brevon, exit_limit, server.display_name(),
                                "Maximum number of clients reached");
}

// The program gives up after 10 s; the test waits a good while longer
// before it calls that a hang.
TEST(RefusedConnection, ADisplayThatNeverAnswersIsGivenUpOn) {
    SilentDisplay silent;
    const auto started = std::chrono::steady_clock::now();
    ChildProcess brevon({BrevonTest::binary(), {"Backup finished"}, silent.display_name()});
    expect_one_line_with_reason(brevon, 40s, silent.display_name(), "did not answer within 10");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 9s) << "gave up sooner than it says";
}

} // namespace
} // namespace e2e
