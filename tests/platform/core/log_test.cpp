// The log: levels and where each goes, the capped and private log file, special files.

#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard error as the console shows it, while this lives.
class ConsoleCapture {
  public:
    ConsoleCapture() : m_old(std::cerr.rdbuf(m_text.rdbuf())) {}
    ~ConsoleCapture() { std::cerr.rdbuf(m_old); }
    std::string text() const { return m_text.str(); }

  private:
    std::stringstream m_text;
    std::streambuf* m_old;
};

// The file gets every line, with its time and level; the console only what a player needs.
TEST(Log, DiagnosticLinesGoToTheFileOnlyAndTheRestToTheConsoleToo) {
    test::TempDir dir;
    const fs::path file = dir / "finbite.log";
    ASSERT_TRUE(Log::open_file(file));
    std::string console;
    {
        ConsoleCapture capture;
        Log::line("True");
        Log::info("screenshot saved to shot.png");
        Log::warning("store: nothing will be saved in this run");
        Log::error("text: cannot open the font");
        console = capture.text();
    }
    Log::close_file();
    EXPECT_EQ(console,
              "screenshot saved to shot.png\nstore: nothing will be saved in this run\n"
              "text: cannot open the font\n");
    std::istringstream lines(read_file(file));
    std::string line;
    for (const char* end : {" debug True", " info screenshot saved to shot.png",
                            " warning store: nothing will be saved in this run",
                            " error text: cannot open the font"}) {
        ASSERT_TRUE(std::getline(lines, line)) << end;
        EXPECT_TRUE(line.ends_with(end)) << line;
        EXPECT_EQ(line[4], '-') << line;  // starts with the date
    }
    EXPECT_FALSE(std::getline(lines, line));
}

// Capped with one predecessor, the newest lines kept, both files private whatever the umask.
TEST(LineFile, IsCappedWithOnePredecessorAndPrivateToItsUser) {
    test::TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    const mode_t old_umask = ::umask(0);
    {
        std::string error;
        std::unique_ptr<LineFile> out = LineFile::open(file, error, false, 4096);
        ASSERT_TRUE(out) << error;
        for (int i = 0; i < 1000; ++i)
            out->write("line " + std::to_string(i) + std::string(90, '.'));
    }
    ::umask(old_umask);
    const fs::path before = dir / "analytics.1.jsonl";
    EXPECT_EQ(LineFile::predecessor(file), before);
    for (const fs::path& f : {file, before}) {
        SCOPED_TRACE(f.string());
        ASSERT_TRUE(fs::exists(f));
        EXPECT_LE(fs::file_size(f), 4096u);
        EXPECT_EQ(fs::status(f).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
    const std::string last = read_file(file);
    EXPECT_NE(last.find("line 999" + std::string(90, '.') + "\n"), std::string::npos);
}

// A burst as long as the queue, written faster than any disk, arrives whole and in order:
// only a flood beyond it gives way.
TEST(LineFile, ABurstAsLongAsTheQueueLosesNoLine) {
    test::TempDir dir;
    const fs::path file = dir / "burst.log";
    {
        std::string error;
        std::unique_ptr<LineFile> out = LineFile::open(file, error);
        ASSERT_TRUE(out) << error;
        for (std::size_t i = 0; i < LineFile::kQueuedLines; ++i)
            out->write("line " + std::to_string(i));
    }
    std::istringstream lines(read_file(file));
    std::string line;
    std::size_t n = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line, "line " + std::to_string(n));
        ++n;
    }
    EXPECT_EQ(n, LineFile::kQueuedLines);
}

// The texts of the file's lines, without the time and level of those that have them.
std::vector<std::string> texts(const std::string& file_text) {
    std::vector<std::string> out;
    std::istringstream lines(file_text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t time_end = line.find(' ');
        const std::size_t level_end = line.find(' ', time_end + 1);
        const bool stamped = !line.empty() && line[0] >= '0' && line[0] <= '9';
        out.push_back(!stamped || level_end == std::string::npos ? line
                                                                 : line.substr(level_end + 1));
    }
    return out;
}

// A line written again and again is counted, not written: the count comes before the next
// different line, and when the file closes. A line repeated once is simply written twice.
TEST(Log, RepeatedLinesAreFoldedIntoACount) {
    test::TempDir dir;
    const fs::path file = dir / "finbite.log";
    ASSERT_TRUE(Log::open_file(file));
    LogCapture capture;
    for (const char* text : {"Run Away", "Run Away", "Run Away", "True", "True", "Inside",
                             "Run Away", "Run Away", "Run Away", "Run Away"})
        Log::line(text);
    {
        ConsoleCapture quiet;
        for (int i = 0; i < 3; ++i) Log::warning("Run Away");  // another level: another line
    }
    Log::close_file();
    EXPECT_EQ(texts(read_file(file)),
              (std::vector<std::string>{"Run Away", "last line repeated 2 times", "True", "True",
                                        "Inside", "Run Away", "last line repeated 3 times",
                                        "Run Away", "last line repeated 2 times"}));
    EXPECT_EQ(capture.lines().size(), 13u);  // other sinks see every line
}

// However long the session, every file a rotation starts begins with the session's first
// lines, and the file stays within its cap.
TEST(LineFile, TheFirstLinesStartEveryFileAfterARotation) {
    test::TempDir dir;
    const fs::path file = dir / "finbite.log";
    constexpr std::size_t kMax = 16 * 1024;
    {
        std::string error;
        std::unique_ptr<LineFile> out = LineFile::open(file, error, true, kMax, 3);
        ASSERT_TRUE(out) << error;
        for (const char* start : {"finbite 1.0, data folder here", "display 1 of 1", "render"})
            out->write(start);
        for (int i = 0; i < 2000; ++i) {
            out->write("line " + std::to_string(i) + std::string(90, '.'));
            if (i % 256 == 0) out->flush();  // no line may give way to a full queue here
        }
    }
    ASSERT_TRUE(fs::exists(LineFile::predecessor(file)));
    for (const fs::path& f : {file, LineFile::predecessor(file)}) {
        SCOPED_TRACE(f.string());
        EXPECT_LE(fs::file_size(f), kMax);
        const std::vector<std::string> lines = texts(read_file(f));
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[0], "--- the start of this session, kept from the file before:");
        EXPECT_EQ(lines[1], "finbite 1.0, data folder here");
        EXPECT_EQ(lines[3], "render");
        EXPECT_EQ(lines[4], "--- the session goes on:");
    }
    EXPECT_NE(read_file(file).find("line 1999" + std::string(90, '.') + "\n"), std::string::npos);
}

// A FIFO at the log's path would block the start, a folder cannot be written: refused at
// once with one line, and the game logs on to the console.
TEST(Log, AFileThatIsNotARegularFileIsRefusedAtOnce) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.log").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.log");
    for (const char* name : {"fifo.log", "folder.log"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(Log::open_file(dir / name));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(
            log.lines()[0].rfind("log: cannot write the log file " + (dir / name).string(), 0), 0u)
            << log.lines()[0];
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.log"));
}

TEST(LogQuote, QuotesEscapesAndCutsOutsideText) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    const Case cases[] = {
        {"plain", 200, "\"plain\""},
        {std::string("a\nb\0c\"\\", 7), 200, R"("a\x0ab\x00c\x22\x5c")"},
        {std::string(10, 'x'), 4, "\"xxxx\"... (10 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(log_quote(c.in, c.max), c.out);
}

}  // namespace
}  // namespace fb
