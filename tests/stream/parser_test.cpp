// Tests of the line parser: the line and trimming rules, push-back, opening at a position, the
// failing opens (empty, unreadable, short, out of memory, the large-size probe), reads without
// a text, the per-thread continuation, and a fixed-seed run against a plain model of the rules.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "stream/parser_file.h"
#include "support/temp_file.h"

namespace {

using Lines = std::vector<std::string>;

// Scratch files of known text are opened with the line parser, and what its readers return is
// compared with the expected lines. A test seeks the file if it wants another start, opens the
// parser there and then drains it; an open reads everything from the current position, so
// reopening needs a seek first. Two helpers state the shared end conditions: a record back in its
// reset state, and readers that answer 0 without writing. Kernel switches provoke short reads and
// failed allocations, and block counts show that nothing is kept. A seeded random run at the end
// compares both text readers with a small model.
void expectReset(const VecParser& parser) {
    EXPECT_EQ(parser.buffer, nullptr);
    EXPECT_EQ(parser.atStart, 1);
    EXPECT_EQ(parser.pending, 0);
    EXPECT_EQ(parser.pendingValue, 0);
}

TEST(ParserLines, StringsAndTextsFollowTheLineRules) {
    struct Case {
        const char* name;
        // A std::string because two cases hold a zero byte; their lengths are given explicitly, or
        // the text would be cut at that byte.
        std::string text;
        // Leading spaces and tabs go, then trailing blanks and carriage returns, but the first
        // character left is kept. So "  \r" gives "\r", while "   " gives an empty string that
        // still counts as a line.
        Lines strings;  // Ko_VecParserGetString until it answers 0
        // Only one final carriage return is dropped and blanks stay: "x\r\r" gives "x\r".
        Lines texts;    // Ko_VecParserGetText until it answers 0
    } cases[] = {
        {"line feed endings", "a\nb\n", {"a", "b"}, {"a", "b"}},
        {"no final line feed", "a\nlast", {"a", "last"}, {"a", "last"}},
        {"runs of line feeds are passed over", "\n\na\n\n\nb\n\n", {"a", "b"}, {"a", "b"}},
        {"only line feeds", "\n\n\n", {}, {}},
        {"carriage return and line feed endings", "a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
        {"blank line of such a file", "a\r\n\r\nb\r\n", {"a", "\r", "b"}, {"a", "", "b"}},
        {"padding around a word", "  x  \r\n", {"x"}, {"  x  "}},
        {"lines of blanks only", "   \n\t \t\n", {"", ""}, {"   ", "\t \t"}},
        {"text loses one carriage return", "x\r\r\n", {"x"}, {"x\r"}},
        {"a leading carriage return stays", "\rx \n", {"\rx"}, {"\rx "}},
        {"blanks before a lone carriage return", "  \r\n", {"\r"}, {"  "}},
        {"mixed trailing blanks", "\t x \t\r \r\n", {"x"}, {"\t x \t\r "}},
        {"only spaces and tabs are leading blanks", "\vx\f\n", {"\vx\f"}, {"\vx\f"}},
        {"a zero byte ends the text", std::string("a\nb\0c\nd\n", 8), {"a", "b"}, {"a", "b"}},
        {"a zero byte first leaves no line", std::string("\0a\n", 3), {}, {}},
        {"one character", "7", {"7"}, {"7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each reader uses up the text, so each gets a file and parser of its own.
        ParserFile strings(c.text);
        ASSERT_EQ(strings.open(), VEC_OK);
        EXPECT_EQ(readAllLines(strings.parser(), Ko_VecParserGetString), c.strings);
        ParserFile texts(c.text);
        ASSERT_EQ(texts.open(), VEC_OK);
        EXPECT_EQ(readAllLines(texts.parser(), Ko_VecParserGetText), c.texts);
    }
}

TEST(ParserLines, IntegersSkipBlankLinesButNotLoneCarriageReturns) {
    ParserFile file("12\n\n  34  \r\n\r\n7");
    ASSERT_EQ(file.open(), VEC_OK);
    std::vector<int32_t> values;
    int32_t value = -1;
    while (Ko_VecParserGetInteger(file.parser(), &value) == 1) values.push_back(value);
    // The empty second line is passed over, but the line holding only "\r" is read as 0. The final
    // 7 counts without a line feed.
    EXPECT_EQ(values, (std::vector<int32_t>{12, 34, 0, 7}));
    EXPECT_EQ(value, 7);  // the answer 0 wrote nothing
}

TEST(ParserLines, EveryReaderMixesOnOneText) {
    // Each reader takes one whole line, whatever its kind, so the four calls below use up the four
    // lines in order.
    ParserFile file("  name \r\n 2.5 \n-3\n raw\t\r\n");
    ASSERT_EQ(file.open(), VEC_OK);
    char text[64];
    float f = 0;
    int32_t i = 0;
    ASSERT_EQ(Ko_VecParserGetString(file.parser(), text), 1);
    EXPECT_STREQ(text, "name");
    ASSERT_EQ(Ko_VecParserGetFloat(file.parser(), &f), 1);
    EXPECT_EQ(f, 2.5f);
    ASSERT_EQ(Ko_VecParserGetInteger(file.parser(), &i), 1);
    EXPECT_EQ(i, -3);
    ASSERT_EQ(Ko_VecParserGetText(file.parser(), text), 1);
    // The leading space and the tab stay; only the carriage return is dropped.
    EXPECT_STREQ(text, " raw\t");
}

// After the last line, and on a record without a text (new, closed, or after a failed open),
// every reader answers 0 and leaves its output alone.
void expectNoFurtherLine(VecParser* parser) {
    // Start values that a reader would overwrite if it wrote in spite of answering 0.
    int32_t i = 77;
    float f = 7.5f;
    char text[8] = "keep";
    EXPECT_EQ(Ko_VecParserGetInteger(parser, &i), 0);
    EXPECT_EQ(Ko_VecParserGetFloat(parser, &f), 0);
    EXPECT_EQ(Ko_VecParserGetString(parser, text), 0);
    EXPECT_EQ(Ko_VecParserGetText(parser, text), 0);
    EXPECT_EQ(i, 77);
    EXPECT_EQ(f, 7.5f);
    EXPECT_STREQ(text, "keep");
}

TEST(ParserLines, ReadersWriteNothingWhenNoLineIsLeft) {
    ParserFile file("only\n\n");
    ASSERT_EQ(file.open(), VEC_OK);
    char text[16];
    ASSERT_EQ(Ko_VecParserGetText(file.parser(), text), 1);
    // A second line feed is still unread here, and it must not count as a line.
    expectNoFurtherLine(file.parser());
    expectNoFurtherLine(file.parser());  // and it stays so
}

TEST(ParserLines, ReadersWriteNothingWithoutAText) {
    VecParser fresh;
    std::memset(&fresh, 0, sizeof fresh);
    Ko_VecParserReset(&fresh);
    {
        SCOPED_TRACE("after reset");
        expectNoFurtherLine(&fresh);
    }

    ParserFile closed("1\n2\n");
    ASSERT_EQ(closed.open(), VEC_OK);
    int32_t value = 0;
    // Leaves "2" unread, so the check after the close shows that the rest of the text is gone too.
    ASSERT_EQ(Ko_VecParserGetInteger(closed.parser(), &value), 1);
    EXPECT_EQ(Ko_VecParserClose(closed.parser()), 0);
    expectReset(*closed.parser());
    {
        SCOPED_TRACE("after close");
        expectNoFurtherLine(closed.parser());
    }

    ParserFile empty("");
    ASSERT_EQ(empty.open(), VEC_ERR_READ);
    {
        SCOPED_TRACE("after a failed open");
        expectNoFurtherLine(empty.parser());
    }
}

TEST(ParserPushBack, OnlyTheIntegerReaderTakesThePushedValue) {
    ParserFile file("1\n2.5\nthree\n four \n5\n");
    ASSERT_EQ(file.open(), VEC_OK);
    VecParser* p = file.parser();
    int32_t value = 0;
    float f = 0;
    char text[16];

    // A value may be pushed before any line has been read.
    EXPECT_EQ(Ko_VecParserPushBackInteger(p, 40), 1);
    EXPECT_EQ(Ko_VecParserPushBackInteger(p, 41), 0);  // one at a time; the first one stays
    EXPECT_EQ(p->pendingValue, 40);
    ASSERT_EQ(Ko_VecParserGetInteger(p, &value), 1);
    EXPECT_EQ(value, 40);
    ASSERT_EQ(Ko_VecParserGetInteger(p, &value), 1);
    EXPECT_EQ(value, 1);  // the first line was not touched by the push

    // The 9 stays pending while the next three readers take "2.5", "three" and " four " from the
    // file. The integer reader then returns 9 first and line "5" after it.
    ASSERT_EQ(Ko_VecParserPushBackInteger(p, 9), 1);
    ASSERT_EQ(Ko_VecParserGetFloat(p, &f), 1);
    EXPECT_EQ(f, 2.5f);
    ASSERT_EQ(Ko_VecParserGetString(p, text), 1);
    EXPECT_STREQ(text, "three");
    ASSERT_EQ(Ko_VecParserGetText(p, text), 1);
    EXPECT_STREQ(text, " four ");
    EXPECT_EQ(p->pending, 1);
    ASSERT_EQ(Ko_VecParserGetInteger(p, &value), 1);
    EXPECT_EQ(value, 9);
    ASSERT_EQ(Ko_VecParserGetInteger(p, &value), 1);
    EXPECT_EQ(value, 5);

    // The text is exhausted, yet a pushed value is still handed back, once.
    ASSERT_EQ(Ko_VecParserPushBackInteger(p, -6), 1);
    ASSERT_EQ(Ko_VecParserGetInteger(p, &value), 1);
    EXPECT_EQ(value, -6);
    EXPECT_EQ(Ko_VecParserGetInteger(p, &value), 0);

    ASSERT_EQ(Ko_VecParserPushBackInteger(p, 3), 1);
    Ko_VecParserClose(p);  // a close forgets the pushed value
    expectReset(*p);
}

TEST(ParserOpen, ReadsFromTheFilePositionToTheEnd) {
    const std::string text = "first\nsecond\nthird\n";
    struct Case {
        // A byte offset into the 19 bytes of text: 3 falls inside "first", 6 is the start of
        // "second", and 18 is the last line feed.
        int32_t start;
        Lines texts;
    } cases[] = {
        {0, {"first", "second", "third"}},
        {3, {"st", "second", "third"}},
        {6, {"second", "third"}},
        {18, {}},  // only the last line feed is left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ParserFile file(text);
        // Must come before the open, which reads from wherever the file stands.
        ASSERT_EQ(IkSeek(file.handle(), c.start, 0), c.start);
        ASSERT_EQ(file.open(), VEC_OK);
        // A seek by 0 from the current position only reports it: the open has read to the end,
        // byte 19.
        EXPECT_EQ(IkSeek(file.handle(), 0, 1), static_cast<int32_t>(text.size()));
        // Also 1 when the open began in the middle of the file, so it says nothing about the file
        // offset.
        EXPECT_EQ(file.parser()->atStart, 1);
        EXPECT_EQ(readAllLines(file.parser(), Ko_VecParserGetText), c.texts);
    }
}

TEST(ParserOpen, NothingToReadIsAReadError) {
    struct Case {
        const char* name;
        std::string text;
        // In "abc\n", 4 is the end itself and 9 lies beyond it, so no case leaves a byte to read.
        int32_t start;
    } cases[] = {
        {"empty file", "", 0},
        {"at the end", "abc\n", 4},
        {"past the end", "abc\n", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParserFile file(c.text);
        ASSERT_EQ(IkSeek(file.handle(), c.start, 0), c.start);
        file.parser()->pending = 1;  // an open starts from a reset record
        EXPECT_EQ(file.open(), VEC_ERR_READ);
        expectReset(*file.parser());
        EXPECT_EQ(IkSeek(file.handle(), 0, 1), c.start);  // the file is where it was
    }

    VecParser parser;
    Ko_VecParserReset(&parser);
    EXPECT_EQ(Ko_VecParserOpen(&parser, -1), VEC_ERR_READ);  // no such file
    expectReset(parser);
}

TEST(ParserOpen, AShortReadReleasesTheTextAndResetsTheRecord) {
    ParserFile file("12\n34\n");
    // Counted with the file already open, so a difference could only come from the parser's text.
    int32_t blocks = IkLiveBlocks();
    IkShortReads(1);
    EXPECT_EQ(file.open(), VEC_ERR_READ);
    IkShortReads(0);
    expectReset(*file.parser());
    EXPECT_EQ(IkLiveBlocks(), blocks);

    // The open reads from the current position, so the file is set back before the second try.
    ASSERT_EQ(IkSeek(file.handle(), 0, 0), 0);
    ASSERT_EQ(file.open(), VEC_OK);
    EXPECT_EQ(readAllLines(file.parser(), Ko_VecParserGetString), (Lines{"12", "34"}));
}

TEST(ParserOpen, AFailedProbeReadIsAReadError) {
    // Opening past the end makes the size -1, which is checked by reading the last byte.
    ParserFile file("abc\n");
    // Two bytes past the end of a file of 4.
    ASSERT_EQ(IkSeek(file.handle(), 6, 0), 6);
    IkShortReads(1);
    EXPECT_EQ(file.open(), VEC_ERR_READ);
    expectReset(*file.parser());
}

TEST(ParserOpen, OutOfMemoryLeavesTheRecordResetAndTheFileInPlace) {
    ParserFile file("12\n34\n");
    ASSERT_EQ(IkSeek(file.handle(), 3, 0), 3);
    // The failure is used up by the first open; the second one below succeeds without any switch
    // being turned back.
    IkFailAfter(1, 0);
    EXPECT_EQ(file.open(), VEC_ERR_FAILURE);
    expectReset(*file.parser());
    EXPECT_EQ(IkSeek(file.handle(), 0, 1), 3);

    // The position is still 3, so this open starts at the second line and finds only "34".
    ASSERT_EQ(file.open(), VEC_OK);
    EXPECT_EQ(readAllLines(file.parser(), Ko_VecParserGetString), (Lines{"34"}));
}

TEST(ParserOpen, ALargeFileIsMeasuredByItsLastByte) {
    // A sparse file of 0x70000000 bytes takes no disk space; the allocation is made to fail so
    // that none of it is read.
    TempFile scratch("");
    std::FILE* f = std::fopen(scratch.path().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // One byte written at offset 0x6FFFFFFF makes the length 0x70000000, which still fits a signed
    // 32-bit position.
    bool made = std::fseek(f, 0x6FFFFFFF, SEEK_SET) == 0 && std::fputc('x', f) != EOF;
    std::fclose(f);
    if (!made) GTEST_SKIP() << "no large scratch file here";

    int32_t handle = IkFileOpen(scratch.path().c_str());
    ASSERT_GE(handle, 0);
    ASSERT_EQ(IkSeek(handle, 0, 2), 0x70000000);
    // Measuring moved the position to the end, where an open would find nothing to read.
    ASSERT_EQ(IkSeek(handle, 0, 0), 0);
    VecParser parser;
    Ko_VecParserReset(&parser);
    IkFailAfter(1, 0);
    // The code tells the stages apart: VEC_ERR_READ would mean that measuring failed,
    // VEC_ERR_FAILURE that the allocation was reached.
    EXPECT_EQ(Ko_VecParserOpen(&parser, handle), VEC_ERR_FAILURE);  // the probe read succeeded
    EXPECT_EQ(IkSeek(handle, 0, 1), 0);
    expectReset(parser);

    // The probe comes before the allocation, so this open ends there and no allocation failure has
    // to be arranged.
    IkShortReads(1);
    EXPECT_EQ(Ko_VecParserOpen(&parser, handle), VEC_ERR_READ);  // now the probe read fails
    IkShortReads(0);
    expectReset(parser);
    IkFileClose(handle);
}

TEST(ParserOpen, OpenAndCloseCycleWithoutLeaking) {
    ParserFile file("a\nb\n");
    int32_t blocks = IkLiveBlocks();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // The open in the previous cycle left the file at its end.
        ASSERT_EQ(IkSeek(file.handle(), 0, 0), 0);
        ASSERT_EQ(file.open(), VEC_OK);
        ASSERT_NE(file.parser()->buffer, nullptr);
        // Checked before any reader runs: the whole text with its line feeds, closed by a zero
        // byte.
        EXPECT_STREQ(file.parser()->buffer, "a\nb\n");
        // An open parser holds exactly one kernel block, and the close below gives it back.
        EXPECT_EQ(IkLiveBlocks(), blocks + 1);
        EXPECT_EQ(readAllLines(file.parser(), Ko_VecParserGetString), (Lines{"a", "b"}));
        EXPECT_EQ(Ko_VecParserClose(file.parser()), 0);
        EXPECT_EQ(IkLiveBlocks(), blocks);
        EXPECT_EQ(Ko_VecParserClose(file.parser()), 0);  // a second close does nothing
    }
}

TEST(ParserThreads, ParsersOnTwoThreadsKeepTheirOwnPlace) {
    // The blank lines sit at different places in the two texts, so the threads pass over them in
    // different rounds.
    ParserFile a("a1\na2\n\na3\n");
    ParserFile b("b1\n\n\nb2\nb3\n");
    // Both are opened on this thread but read on two others, so reading must not depend on the
    // thread that opened the parser.
    ASSERT_EQ(a.open(), VEC_OK);
    ASSERT_EQ(b.open(), VEC_OK);

    // The two threads take turns line by line, so each reads while the other is half way.
    std::atomic<int> turn{0};
    auto readInTurn = [&turn](VecParser* parser, int me, Lines* got) {
        // Three lines and then the answer 0, which is recorded as "(none)".
        for (int round = 0; round < 4; ++round) {
            while (turn.load() % 2 != me) std::this_thread::yield();
            char text[16];
            got->push_back(Ko_VecParserGetString(parser, text) == 1 ? text : "(none)");
            // Only the thread whose turn it is gets here, so adding 1 hands the turn to the other.
            turn.fetch_add(1);
        }
    };
    Lines gotA, gotB;
    std::thread first(readInTurn, a.parser(), 0, &gotA);
    std::thread second(readInTurn, b.parser(), 1, &gotB);
    // The result lists belong to the threads until both have ended.
    first.join();
    second.join();
    EXPECT_EQ(gotA, (Lines{"a1", "a2", "a3", "(none)"}));
    EXPECT_EQ(gotB, (Lines{"b1", "b2", "b3", "(none)"}));
}

TEST(ParserThreads, AParserLeftForAnotherOnTheSameThreadHasNoFurtherLine) {
    ParserFile a("a1\na2\n");
    ASSERT_EQ(a.open(), VEC_OK);
    char text[16];
    // Leaves "a2" unread, which matters for the check after the block.
    ASSERT_EQ(Ko_VecParserGetString(a.parser(), text), 1);
    {
        // The other parser's text is gone before the first one is read again.
        ParserFile b("b1\nb2\n");
        ASSERT_EQ(b.open(), VEC_OK);
        ASSERT_EQ(Ko_VecParserGetString(b.parser(), text), 1);
        EXPECT_STREQ(text, "b1");
    }
    // Reading b on this thread ended a's place in its text. "a2" is not handed out, and a must
    // answer 0 instead of going on in b's text, which has been released.
    expectNoFurtherLine(a.parser());

    Ko_VecParserClose(a.parser());  // reopening starts it afresh
    ASSERT_EQ(IkSeek(a.handle(), 0, 0), 0);
    ASSERT_EQ(a.open(), VEC_OK);
    EXPECT_EQ(readAllLines(a.parser(), Ko_VecParserGetString), (Lines{"a1", "a2"}));
}

// A plain model of the line rules: the text up to its first zero byte, split at line feeds,
// empty pieces dropped.
Lines modelLines(const std::string& text) {
    // Without a zero byte find gives npos, and substr then takes the whole text.
    std::string t = text.substr(0, text.find('\0'));
    Lines lines;
    size_t begin = 0;
    // The <= allows a last pass with begin at the end of the text; it adds nothing and moves begin
    // past the end. An empty text takes that one pass and yields no lines.
    while (begin <= t.size()) {
        size_t end = t.find('\n', begin);
        if (end == std::string::npos) end = t.size();
        // Drops the empty pieces: "a\n\nb" gives "a" and "b".
        if (end > begin) lines.push_back(t.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

std::string modelString(const std::string& line) {
    // A carriage return is not a leading blank, so "\rx" keeps it.
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    std::string s = line.substr(first);
    // Trimming stops at one character, so a lone "\r" left after the leading blanks is kept, as
    // the parser does.
    size_t end = s.size();
    while (end > 1 && std::string(" \t\r\n").find(s[end - 1]) != std::string::npos) --end;
    return s.substr(0, end);
}

std::string modelText(std::string line) {
    // At most one carriage return goes: "x\r\r" becomes "x\r".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

TEST(ParserModel, RandomTextsReadLikeThePlainModel) {
    // The fixed seed gives the same texts in every run, so a failing round can be repeated.
    std::mt19937 random(20260101);
    // Line feed and space stand twice to come up twice as often. As a list of characters the array
    // has no terminator, so sizeof counts exactly these ten, the zero byte included.
    const char alphabet[] = {'\n', '\n', '\r', ' ', ' ', '\t', 'a', '7', '-', '\0'};
    for (int round = 0; round < 150; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 40) + 1;
        for (int i = 0; i < length; ++i) {
            char c = alphabet[random() % sizeof alphabet];
            // A zero byte is drawn once in ten and kept once in four, about one character in 40;
            // more would cut most texts short.
            if (c == '\0' && random() % 4 != 0) c = 'b';  // a zero byte now and then
            text.push_back(c);
        }
        // At most length - 1, so at least one byte is left and the open must succeed, even if that
        // byte is a line feed.
        int32_t start = static_cast<int32_t>(random() % static_cast<unsigned>(length));
        SCOPED_TRACE(::testing::Message() << "round " << round << " start " << start);

        ParserFile file(text);
        ASSERT_EQ(IkSeek(file.handle(), start, 0), start);
        ASSERT_EQ(file.open(), VEC_OK);
        Lines expected, got;
        // The model sees only the text from `start` on, as the parser does.
        for (const std::string& line : modelLines(text.substr(static_cast<size_t>(start)))) {
            // Chosen anew for each line, so both readers are mixed on one parser.
            bool trimmed = random() % 2 == 0;
            expected.push_back(trimmed ? modelString(line) : modelText(line));
            // Large enough for the longest text, 40 characters and the closing zero.
            char out[64];
            std::memset(out, '#', sizeof out);
            int32_t answer = trimmed ? Ko_VecParserGetString(file.parser(), out)
                                     : Ko_VecParserGetText(file.parser(), out);
            // The alphabet cannot produce "(none)", so a parser that ends too early shows up as a
            // difference.
            got.push_back(answer == 1 ? std::string(out) : "(none)");
        }
        EXPECT_EQ(got, expected);
        char out[64];
        // The model has no more lines, so the parser must not have one either.
        EXPECT_EQ(Ko_VecParserGetText(file.parser(), out), 0);
    }
}

}  // namespace
