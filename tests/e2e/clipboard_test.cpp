// Ctrl+C puts the whole message on the CLIPBOARD selection, and it is still
// there after OK: a detached keeper serves it until another program copies,
// or a clipboard manager takes it over. Neither holds the caller's pipes,
// and nothing is left running once the clipboard has moved on.
#include "brevon_test.h"

#include "harness/limits.h"
#include "harness/selection.h"
#include "harness/xtest_input.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The program's processes that this test process has adopted: with the test
// process as the reaper of orphans, a keeper that the program leaves behind
// becomes its child. Zombies count, so they can be reaped.
std::vector<pid_t> adopted_programs(pid_t except) {
    // Walks every process in /proc and keeps those whose parent is this test process and whose
    // command name matches; `except` leaves out the program that the test itself started, so only
    // left-behind processes remain.
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Only the all-digit entries in /proc are processes; entries such as "self" are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The command name sits in parentheses and may itself contain ')', so the name ends at the
        // last ')' and the state and parent fields follow it.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string command = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        const auto pid = static_cast<pid_t>(std::stol(name));
        // TearDown passes 0, which no /proc entry has, so there every adopted match counts. With
        // the program at pid 100 still running and a keeper at 101 adopted, `except` 100 gives
        // {101}.
        if (parent == getpid() && command == "brevon" && pid != except)
            found.push_back(pid);
    }
    return found;
}

// Reaps `pid` once it has ended; false when it is still running at the end
// of `limit`.
bool ends_within(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child runs; ECHILD means it is no longer a child of ours,
        // for example already reaped, and that counts as ended too.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

// One deadline is shared by every adopted process, and each gets only what is left of it, clamped
// to zero. With a 5 s limit and a first process that takes 3 s, the second gets 2 s; once time is
// up, each remaining one is checked once without waiting.
bool all_end_within(pid_t except, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (pid_t pid : adopted_programs(except)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (!ends_within(pid, std::max(left, std::chrono::milliseconds(0))))
            return false;
    }
    return true;
}

// The process that owns `selection`, by its window's _NET_WM_PID, once one
// other than `program` does: a keeper labels its window only after it has
// split from the program, which may already have ended by then. 0 when none
// within the limit.
pid_t owner_other_than(Display* x, const char* selection, pid_t program) {
    // Polls until a process other than the program owns the selection. If only the program, or
    // nobody, owns it when the deadline passes, the result is 0.
    const auto deadline = Clock::now() + exit_limit;
    for (;;) {
        const pid_t owner = selection_owner_pid(x, selection);
        if ((owner != 0 && owner != program) || Clock::now() >= deadline)
            return owner == program ? 0 : owner;
        std::this_thread::sleep_for(poll_interval);
    }
}

// Builds words until the joined text reaches about 900 KiB, counting one separator per word. Every
// seventh word carries multi-byte UTF-8, so a long transfer also carries characters that are more
// than one byte.
std::vector<std::string> long_message_words() {
    std::vector<std::string> words;
    std::size_t size = 0;
    for (int i = 0; size < 900 * 1024; ++i) {
        words.push_back(i % 7 == 0 ? "Grüße€" + std::to_string(i) : "word" + std::to_string(i));
        size += words.back().size() + 1;
    }
    return words;
}

// Joins with single spaces, the way the copied text joins the program's arguments, as "Backup" and
// "finished" give "Backup finished".
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

class ClipboardTest : public BrevonTest {
  public:
    // Makes this process the reaper of orphans: a keeper that splits from the program becomes our
    // child, which adopted_programs and ends_within depend on.
    static void SetUpTestSuite() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

  protected:
    // Whatever happens in the test, no keeper outlives it.
    void TearDown() override {
        // Kills and reaps each adopted process, even after a failed assertion, so no keeper
        // carries over into the next test.
        for (pid_t pid : adopted_programs(0)) {
            kill(pid, SIGKILL);
            ends_within(pid, exit_limit);
        }
    }

    Display* x() { return display().get(); }

    // Starts the program, waits until its input counts, and copies.
    ProgramWindow start_and_copy(const std::vector<std::string>& args) {
        // Keys typed before the window's input counts are ignored, and focus sends the keystrokes
        // to the window. Control is held around the c because the window copies only when c
        // arrives with Control down.
        auto run = start(args);
        run.wait_until_input_counts();
        give_focus(x(), run.window());
        press_key(x(), XK_Control_L);
        tap_key(x(), XK_c);
        release_key(x(), XK_Control_L);
        return run;
    }

    // Empty when nobody comes to own CLIPBOARD in time or the read fails.
    std::optional<std::string> clipboard_text(const char* target = "UTF8_STRING") {
        if (!wait_for_owner(x(), "CLIPBOARD"))
            return std::nullopt;
        const auto value = read_selection(x(), "CLIPBOARD", target);
        if (!value)
            return std::nullopt;
        return value->bytes;
    }
};

// `args` are the program's arguments, and `copied` is the exact byte string the clipboard must
// then give.
struct CopyCase {
    const char* name;
    std::vector<std::string> args;
    std::string copied;
};

void PrintTo(const CopyCase& c, std::ostream* out) {
    *out << c.name;
}

class Copying : public ClipboardTest, public ::testing::WithParamInterface<CopyCase> {};

// Both UTF-8 targets must give the same bytes. While the program runs, it owns the clipboard
// itself, and copying must not end it.
TEST_P(Copying, PutsTheWholeMessageOnTheClipboard) {
    auto run = start_and_copy(GetParam().args);

    ASSERT_TRUE(wait_for_owner(x(), "CLIPBOARD")) << "nobody owns CLIPBOARD after Ctrl+C";
    const auto utf8 = read_selection(x(), "CLIPBOARD", "UTF8_STRING");
    ASSERT_TRUE(utf8) << "the owner did not give UTF8_STRING";
    EXPECT_EQ(utf8->type, "UTF8_STRING");
    EXPECT_EQ(utf8->format, 8);
    EXPECT_TRUE(utf8->bytes == GetParam().copied)
        << "copied " << utf8->bytes.size() << " bytes, expected " << GetParam().copied.size();
    const auto plain = read_selection(x(), "CLIPBOARD", "text/plain;charset=utf-8");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->bytes == GetParam().copied);
    EXPECT_EQ(selection_owner_pid(x(), "CLIPBOARD"), run.process().pid());
    EXPECT_TRUE(run.process().running()) << "copying ended the program";
}

// Arguments join with one space and keep their own blanks and newlines. In the invalid case, the
// lone 0xff byte and the cut-off two-byte tail each come back as one replacement character, the
// way the label shows them.
const CopyCase copy_cases[] = {
    {"TwoWords", {"Backup", "finished"}, "Backup finished"},
    {"BlanksQuotesLinesAndScripts",
     {"  \"quoted\"  ", "Grüße\nzweite Zeile", "€ 😀 עברית"},
     "  \"quoted\"   Grüße\nzweite Zeile € 😀 עברית"},
    {"InvalidUtf8AsTheLabelShowsIt",
     {"a\xff"
      "b",
      "\xe2\x82"},
     "a\xef\xbf\xbd"
     "b \xef\xbf\xbd"},
    {"LongerThanTheLabelShows", long_message_words(), joined(long_message_words())},
};

INSTANTIATE_TEST_SUITE_P(Messages, Copying, ::testing::ValuesIn(copy_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Beyond the target list, checks the conversions: STRING is Latin-1, so ü and ß become single
// bytes and € becomes '?'. TEXT gives the UTF-8 text, TIMESTAMP is one nonzero INTEGER, and a
// target outside the list gives nothing.
TEST_F(ClipboardTest, OffersTheUsualTargets) {
    auto run = start_and_copy({"Grüße €"});
    ASSERT_TRUE(wait_for_owner(x(), "CLIPBOARD"));

    const auto targets = read_selection(x(), "CLIPBOARD", "TARGETS");
    ASSERT_TRUE(targets);
    EXPECT_EQ(targets->type, "ATOM");
    const auto names = atom_names(x(), *targets);
    for (const char* target : {"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING",
                               "text/plain;charset=utf-8", "TEXT", "STRING"})
        EXPECT_NE(std::find(names.begin(), names.end(), target), names.end()) << target;

    const auto latin1 = read_selection(x(), "CLIPBOARD", "STRING");
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->type, "STRING");
    EXPECT_EQ(latin1->bytes, "Gr\xfc\xdf"
                             "e ?");
    const auto text = read_selection(x(), "CLIPBOARD", "TEXT");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->bytes, "Grüße €");
    const auto time = read_selection(x(), "CLIPBOARD", "TIMESTAMP");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->type, "INTEGER");
    ASSERT_EQ(time->items.size(), 1u);
    EXPECT_NE(time->items.front(), 0);
    EXPECT_FALSE(read_selection(x(), "CLIPBOARD", "image/png")) << "a target it cannot give";
}

TEST_F(ClipboardTest, AnswersSeveralTargetsInOneRequest) {
    auto run = start_and_copy({"Backup finished"});
    ASSERT_TRUE(wait_for_owner(x(), "CLIPBOARD"));

    // MULTIPLE answers in request order, and a refused target leaves its slot empty while the
    // others still come through.
    const auto values =
        read_multiple(x(), "CLIPBOARD", {"UTF8_STRING", "image/png", "TIMESTAMP", "STRING"});
    ASSERT_TRUE(values) << "MULTIPLE was refused";
    ASSERT_EQ(values->size(), 4u);
    ASSERT_TRUE((*values)[0]);
    EXPECT_EQ((*values)[0]->bytes, "Backup finished");
    EXPECT_FALSE((*values)[1]) << "a target it cannot give is marked refused";
    ASSERT_TRUE((*values)[2]);
    EXPECT_EQ((*values)[2]->type, "INTEGER");
    ASSERT_TRUE((*values)[3]);
    EXPECT_EQ((*values)[3]->bytes, "Backup finished");
}

// A requestor that dies in the middle of taking a long text in pieces
// leaves the program (and later the keeper) serving everyone else.
TEST_F(ClipboardTest, ARequestorThatVanishesMidTransferBreaksNothing) {
    const std::vector<std::string> words = long_message_words();
    auto run = start_and_copy(words);
    ASSERT_TRUE(wait_for_owner(x(), "CLIPBOARD"));

    // Each call starts an incremental read of the long text and then drops it. It is done three
    // times, and afterwards a full read must still give every byte and the program must still be
    // running.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(abandon_incremental_read(x(), "CLIPBOARD", "UTF8_STRING"))
            << "the long text did not go in pieces";
    const auto text = clipboard_text();
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == joined(words));
    EXPECT_TRUE(run.process().running()) << run.process().stderr_text();

    // After Enter the program ends and the keeper takes over, and a dropped transfer must not stop
    // the keeper either.
    tap_key(x(), XK_Return);
    ASSERT_TRUE(run.process().wait_for_exit(exit_limit));
    EXPECT_TRUE(abandon_incremental_read(x(), "CLIPBOARD", "STRING"));
    const auto kept = clipboard_text();
    ASSERT_TRUE(kept) << "the keeper stopped serving";
    EXPECT_TRUE(*kept == joined(words));
}

TEST_F(ClipboardTest, NothingIsCopiedOrLeftBehindWithoutAMessage) {
    // With no arguments the message is empty, so the window copies nothing. Absence cannot be
    // waited for, hence the fixed settle time before checking the owner.
    auto run = start_and_copy({});
    std::this_thread::sleep_for(settle_time);
    EXPECT_NE(selection_owner_pid(x(), "CLIPBOARD"), run.process().pid());

    tap_key(x(), XK_Return);
    ASSERT_TRUE(run.process().wait_for_exit(exit_limit));
    EXPECT_TRUE(adopted_programs(run.process().pid()).empty());
}

// How the person lets the window go after copying.
struct Ending {
    const char* name;
    void (*perform)(Display*, Window);
};

void PrintTo(const Ending& e, std::ostream* out) {
    *out << e.name;
}

class AfterTheWindowGoes : public ClipboardTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AfterTheWindowGoes, AKeeperServesTheTextUntilAnotherProgramCopies) {
    const std::vector<std::string> words = long_message_words();
    auto run = start_and_copy(words);
    ASSERT_TRUE(wait_for_owner(x(), "CLIPBOARD"));

    // Either way of closing must end the program with the expected status and release its standard
    // output and error, even though the keeper lives on.
    GetParam().perform(x(), run.window());
    const auto status = run.process().wait_for_exit(exit_limit);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(*status, (ExitStatus{true, 0}));
    EXPECT_TRUE(run.process().output_closed(exit_limit))
        << "something left behind holds the caller's standard output or error";

    const pid_t keeper = owner_other_than(x(), "CLIPBOARD", run.process().pid());
    EXPECT_NE(keeper, 0) << "nobody serves the clipboard after the program ended";
    // Exactly one process is left behind: the keeper that owns the clipboard.
    EXPECT_EQ(adopted_programs(run.process().pid()), std::vector<pid_t>{keeper});
    const auto text = clipboard_text();
    ASSERT_TRUE(text) << "the copy is gone after the program ended";
    EXPECT_TRUE(*text == joined(words)) << text->size() << " bytes";

    // The test copies something of its own, and the keeper must then exit.
    take_selection(x(), "CLIPBOARD");
    EXPECT_TRUE(ends_within(keeper, exit_limit))
        << "the keeper still runs after another program took the clipboard";
}

// Enter fires the default button, and the close request is the window manager's delete message,
// which ends the form's event loop.
const Ending endings[] = {
    {"Enter", [](Display* x, Window) { tap_key(x, XK_Return); }},
    {"CloseRequest", [](Display* x, Window window) { send_delete_window(x, window); }},
};

INSTANTIATE_TEST_SUITE_P(Endings, AfterTheWindowGoes, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipboardTest, AClipboardManagerTakesTheTextOver) {
    // The manager must own CLIPBOARD_MANAGER before the program starts, so that it is there when
    // the program ends.
    ChildProcess manager(Launch{CLIPBOARD_MANAGER_BINARY, {}, display().name()});
    ASSERT_TRUE(wait_for_owner(x(), "CLIPBOARD_MANAGER")) << manager.stderr_text();
    const std::vector<std::string> words = long_message_words();
    auto run = start_and_copy(words);
    ASSERT_TRUE(wait_for_owner(x(), "CLIPBOARD"));

    tap_key(x(), XK_Return);
    ASSERT_TRUE(run.process().wait_for_exit(exit_limit));
    EXPECT_TRUE(run.process().output_closed(exit_limit));
    // Handing over to the manager leaves nothing running, so any keeper must end within the limit.
    EXPECT_TRUE(all_end_within(run.process().pid(), exit_limit))
        << "the keeper still runs after handing the text to the clipboard manager";

    // The manager takes the clipboard once it has the last piece.
    const auto deadline = Clock::now() + exit_limit;
    // Polls until the manager owns CLIPBOARD, since it takes the selection only after the last
    // piece arrives.
    while (selection_owner_pid(x(), "CLIPBOARD") != manager.pid() && Clock::now() < deadline)
        std::this_thread::sleep_for(poll_interval);
    EXPECT_EQ(selection_owner_pid(x(), "CLIPBOARD"), manager.pid());
    const auto text = clipboard_text();
    ASSERT_TRUE(text) << "the clipboard manager has no text";
    EXPECT_TRUE(*text == joined(words)) << text->size() << " bytes";
}

// The control case: closing without copying must leave no process behind.
TEST_F(ClipboardTest, WithoutCopyingNothingStaysBehind) {
    auto run = start({"Backup finished"});
    run.wait_until_input_counts();
    give_focus(x(), run.window());
    tap_key(x(), XK_Return);
    ASSERT_TRUE(run.process().wait_for_exit(exit_limit));
    EXPECT_TRUE(run.process().output_closed(exit_limit));
    EXPECT_TRUE(adopted_programs(run.process().pid()).empty());
}

} // namespace
} // namespace e2e
