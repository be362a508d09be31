// Tests of the buffered writer: when the callback is called and with what, growth on a
// positive answer with the bytes kept in place, pieces that do not fit, no callback, failed
// opens and growths, the close, and a fixed-seed run whose output must be the input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "ImagingKernel.h"
#include "kovec.h"
#include "support/user_values.h"

namespace {

// What a filter's callback saw, and the answers it gives in turn (0 once they run out). It is
// handed to the writer as its userData.
struct Recorder {
    // One call as it arrived. The bytes are copied because the writer goes on using its buffer;
    // the address is kept only for comparison.
    struct Call {
        std::string bytes;
        void* buffer;
    };
    std::vector<Call> calls;
    // Used up from the front, one for each call.
    std::deque<int32_t> answers;
    std::string output;  // the bytes of every call answered with 0 or less
};

// A positive answer asks for that many more bytes of room and keeps the buffered ones, which then
// arrive again with a later call. Only calls answered with 0 or less therefore add to the output.
// With an answer of 64, a call of 16 bytes is followed by one of 26, and the output holds 26
// bytes, not 42.
int32_t VEC_STDCALL record(void* buffer, int32_t count, int32_t userData) {
    auto* recorder = vectest::userState<Recorder>(userData);
    std::string bytes(static_cast<const char*>(buffer), static_cast<size_t>(count));
    recorder->calls.push_back({bytes, buffer});
    int32_t answer = 0;
    if (!recorder->answers.empty()) {
        answer = recorder->answers.front();
        recorder->answers.pop_front();
    }
    if (answer <= 0) recorder->output += bytes;
    return answer;
}

// userData is 32 bits wide, too narrow for a pointer in a 64-bit program, so the recorder travels
// as a value that userState turns back into it.
int32_t userDataOf(Recorder* recorder) {
    return vectest::userValueOf(recorder);
}

// The recorder must live until the writer is closed, because the close calls back as well.
int32_t openRecording(VecWriter* writer, int32_t size, Recorder* recorder) {
    std::memset(writer, 0x5A, sizeof *writer);  // garbage, as in a new caller record
    Ko_VecWriterReset(writer);
    return Ko_VecWriterOpen(writer, size, record, userDataOf(recorder));
}

int32_t add(VecWriter* writer, const std::string& bytes) {
    return Ko_VecWriterAdd(writer, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// What was added but not yet flushed: the bytes from the buffer's start up to the cursor.
std::string buffered(const VecWriter& writer) {
    return std::string(static_cast<const char*>(writer.buffer),
                       static_cast<size_t>(writer.cursor - static_cast<char*>(writer.buffer)));
}

// The state after a reset and after a close.
void expectCleared(const VecWriter& writer) {
    EXPECT_EQ(writer.callback, nullptr);
    EXPECT_EQ(writer.userData, 0);
    EXPECT_EQ(writer.bufferSize, 0);
    EXPECT_EQ(writer.available, 0);
    EXPECT_EQ(writer.buffer, nullptr);
    EXPECT_EQ(writer.cursor, nullptr);
}

// kSixteen fills the 16-byte buffer used in most tests exactly; kTen then no longer fits.
const std::string kTen = "0123456789";
const std::string kSixteen = "ABCDEFGHIJKLMNOP";

TEST(Writer, ResetAndOpenSetTheFields) {
    VecWriter writer;
    // Garbage first, so that a field the reset leaves out is noticed.
    std::memset(&writer, 0x5A, sizeof writer);
    Ko_VecWriterReset(&writer);
    expectCleared(writer);

    Recorder recorder;
    ASSERT_EQ(Ko_VecWriterOpen(&writer, 16, record, userDataOf(&recorder)), VEC_OK);
    EXPECT_EQ(writer.callback, &record);
    EXPECT_EQ(writer.userData, userDataOf(&recorder));
    EXPECT_EQ(writer.bufferSize, 16);
    EXPECT_EQ(writer.available, 16);
    ASSERT_NE(writer.buffer, nullptr);
    EXPECT_EQ(writer.cursor, writer.buffer);
    Ko_VecWriterClose(&writer);
}

TEST(Writer, APieceThatDoesNotFitFlushesTheBufferFirst) {
    Recorder recorder;
    VecWriter writer;
    ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
    ASSERT_EQ(add(&writer, kTen), VEC_OK);
    EXPECT_TRUE(recorder.calls.empty());
    // Only 16 - 10 = 6 bytes are free, so the first ten go to the callback. Its answer of 0
    // empties the buffer, and the new piece leaves 6 free again.
    ASSERT_EQ(add(&writer, "abcdefghij"), VEC_OK);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].bytes, kTen);
    EXPECT_EQ(buffered(writer), "abcdefghij");
    EXPECT_EQ(writer.available, 6);

    // The close hands out what is still buffered before it clears the record.
    EXPECT_EQ(Ko_VecWriterClose(&writer), 0);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[1].bytes, "abcdefghij");
    expectCleared(writer);
}

TEST(Writer, AnExactFitNeedsNoFlushAndTheNextByteDoes) {
    Recorder recorder;
    VecWriter writer;
    ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
    ASSERT_EQ(add(&writer, "ABCDEF"), VEC_OK);
    ASSERT_EQ(add(&writer, "GHIJKLMNOP"), VEC_OK);  // exactly the ten bytes still free
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(writer.available, 0);
    ASSERT_EQ(add(&writer, ""), VEC_OK);  // nothing to add never flushes
    EXPECT_TRUE(recorder.calls.empty());

    // With no byte free, a single one is enough to force the flush.
    ASSERT_EQ(add(&writer, "!"), VEC_OK);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].bytes, kSixteen);
    EXPECT_EQ(buffered(writer), "!");
    Ko_VecWriterClose(&writer);
}

TEST(Writer, APositiveAnswerGrowsTheBufferAroundItsBytes) {
    Recorder recorder;
    // The answer is an increase, not a new size: 16 + 64 = 80.
    recorder.answers = {64};
    VecWriter writer;
    ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
    ASSERT_EQ(add(&writer, kSixteen), VEC_OK);
    ASSERT_EQ(add(&writer, kTen), VEC_OK);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].bytes, kSixteen);
    EXPECT_EQ(writer.bufferSize, 80);
    EXPECT_EQ(writer.available, 54);  // 64 freed by the growth, 10 taken by the piece
    EXPECT_EQ(buffered(writer), kSixteen + kTen);
    EXPECT_EQ(writer.cursor, static_cast<char*>(writer.buffer) + 26);

    EXPECT_EQ(Ko_VecWriterClose(&writer), 0);
    ASSERT_EQ(recorder.calls.size(), 2u);
    // The first sixteen bytes come a second time, now with the piece behind them, because the
    // growth kept them.
    EXPECT_EQ(recorder.calls[1].bytes, kSixteen + kTen);
    EXPECT_EQ(recorder.output, kSixteen + kTen);
}

TEST(Writer, ANegativeAnswerEmptiesTheBufferLikeZero) {
    Recorder recorder;
    // Not taken as a shrinking: the size stays 16 and the bytes count as consumed.
    recorder.answers = {-5};
    VecWriter writer;
    ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
    ASSERT_EQ(add(&writer, kSixteen), VEC_OK);
    EXPECT_EQ(add(&writer, kTen), VEC_OK);
    EXPECT_EQ(writer.bufferSize, 16);
    EXPECT_EQ(buffered(writer), kTen);
    Ko_VecWriterClose(&writer);
}

TEST(Writer, WithoutACallbackAFullBufferIsDropped) {
    VecWriter writer;
    Ko_VecWriterReset(&writer);
    ASSERT_EQ(Ko_VecWriterOpen(&writer, 16, nullptr, 0), VEC_OK);
    ASSERT_EQ(add(&writer, kSixteen), VEC_OK);
    // The sixteen bytes have nowhere to go and are lost, yet the call succeeds; the four new ones
    // leave 12 free.
    ASSERT_EQ(add(&writer, "tail"), VEC_OK);
    EXPECT_EQ(buffered(writer), "tail");
    EXPECT_EQ(writer.available, 12);
    EXPECT_EQ(Ko_VecWriterClose(&writer), 0);
    expectCleared(writer);
}

TEST(Writer, APieceThatStillDoesNotFitIsRefusedWhole) {
    // Each case flushes once and still lacks room. 17 bytes exceed even the emptied 16. Growth by
    // 4 gives 20 with only 4 free for 10. 16 + INT32_MAX does not fit into an int32_t, so the size
    // stays 16. The lengths from 2^31 up would be negative as signed numbers and seem to fit, so
    // they have to be compared as unsigned.
    struct Case {
        const char* name;
        std::string before;  // added first
        uint32_t length;     // then a piece of this many bytes
        std::deque<int32_t> answers;
        int32_t bufferSize;  // afterwards
        std::string kept;    // the bytes buffered afterwards
    } cases[] = {
        {"larger than the emptied buffer", "abc", 17, {0}, 16, ""},
        {"too little growth", kSixteen, 10, {4}, 20, kSixteen},
        {"growth past the largest size", kSixteen, 10, {INT32_MAX}, 16, kSixteen},
        {"a length above 2^31 with an emptying callback", "abc", 0x80000000u, {0}, 16, ""},
        {"a length above 2^31 with a growing callback", "abc", 0xFFFFFFFFu, {100}, 116, "abc"},
    };
    const std::string piece(32, 'z');  // nothing past its length may be read
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        recorder.answers = c.answers;
        VecWriter writer;
        ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
        ASSERT_EQ(add(&writer, c.before), VEC_OK);
        EXPECT_EQ(Ko_VecWriterAdd(&writer, piece.data(), c.length), VEC_ERR_FAILURE);
        // One flush for each piece: the callback is not asked again when its answer did not make
        // enough room.
        EXPECT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(writer.bufferSize, c.bufferSize);
        EXPECT_EQ(buffered(writer), c.kept);
        // For example 20 - 16 = 4 after too little growth, and 116 - 3 = 113 after growth by 100.
        EXPECT_EQ(static_cast<uint32_t>(writer.available),
                  static_cast<uint32_t>(c.bufferSize) - c.kept.size());

        // The writer goes on, and no byte other than the refused piece's is lost.
        ASSERT_EQ(add(&writer, "ok"), VEC_OK);
        Ko_VecWriterClose(&writer);
        // Holds whether the earlier bytes were flushed or kept. With a full buffer of 16, "ok"
        // forces another flush, now answered with 0; with 4 bytes free it fits, and the close
        // hands out all 18.
        EXPECT_EQ(recorder.output, c.before + "ok");
    }
}

TEST(Writer, AFailedGrowthKeepsTheBufferedBytes) {
    Recorder recorder;
    // Two answers, because the growth that fails uses up the first.
    recorder.answers = {64, 64};
    VecWriter writer;
    ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
    ASSERT_EQ(add(&writer, kSixteen), VEC_OK);
    void* before = writer.buffer;
    // Makes the growth's allocation fail; the next attempt succeeds again.
    IkFailAfter(1, 0);
    EXPECT_EQ(add(&writer, kTen), VEC_ERR_FAILURE);
    // The old block stays in place until a larger one has been obtained.
    EXPECT_EQ(writer.buffer, before);
    EXPECT_EQ(writer.bufferSize, 16);
    EXPECT_EQ(writer.available, 0);
    EXPECT_EQ(buffered(writer), kSixteen);

    ASSERT_EQ(add(&writer, kTen), VEC_OK);  // asked again, it grows
    EXPECT_EQ(writer.bufferSize, 80);
    EXPECT_EQ(buffered(writer), kSixteen + kTen);
    Ko_VecWriterClose(&writer);
}

TEST(Writer, ACloseRightAfterTheOpenCallsBackOnceWithNoBytes) {
    Recorder recorder;
    VecWriter writer;
    ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
    // Saved beforehand, because the close sets the field to null.
    void* buffer = writer.buffer;
    EXPECT_EQ(Ko_VecWriterClose(&writer), 0);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].bytes, "");
    // Even without bytes the callback gets the real buffer, not null.
    EXPECT_EQ(recorder.calls[0].buffer, buffer);
    expectCleared(writer);
    EXPECT_EQ(Ko_VecWriterClose(&writer), 0);  // a second close calls nothing
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST(Writer, GrowthAskedForAtTheCloseIsReleasedAllTheSame) {
    Recorder recorder;
    // A request for room during the close has no effect: there is no second call, and the buffer
    // is released.
    recorder.answers = {1000};
    VecWriter writer;
    int32_t blocks = IkLiveBlocks();
    ASSERT_EQ(openRecording(&writer, 16, &recorder), VEC_OK);
    ASSERT_EQ(add(&writer, kTen), VEC_OK);
    EXPECT_EQ(Ko_VecWriterClose(&writer), 0);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].bytes, kTen);
    expectCleared(writer);
    EXPECT_EQ(IkLiveBlocks(), blocks);
}

TEST(Writer, AfterAFailedOpenThereIsNothingToWriteOrFlush) {
    struct Case {
        const char* name;
        int32_t size;
        bool failAllocation;
    } cases[] = {
        {"out of memory", 16, true},
        {"size 0", 0, false},
        {"negative size", -16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        VecWriter writer;
        if (c.failAllocation) IkFailAfter(1, 0);
        EXPECT_EQ(openRecording(&writer, c.size, &recorder), VEC_ERR_FAILURE);
        IkFailAfter(0, 0);
        // A failed open leaves a mixed record: the callback, the buffer and the cursor are null,
        // but userData and bufferSize keep what was passed in. bufferSize therefore does not tell
        // whether a writer is open.
        EXPECT_EQ(writer.callback, nullptr);
        EXPECT_EQ(writer.userData, userDataOf(&recorder));
        EXPECT_EQ(writer.bufferSize, c.size);
        EXPECT_EQ(writer.available, 0);
        EXPECT_EQ(writer.buffer, nullptr);
        EXPECT_EQ(writer.cursor, nullptr);

        EXPECT_EQ(add(&writer, ""), VEC_OK);
        // A parameter error, unlike the failure reported for a piece that finds no room; an empty
        // piece is still accepted.
        EXPECT_EQ(add(&writer, "x"), VEC_ERR_PARAM);
        EXPECT_EQ(Ko_VecWriterClose(&writer), 0);
        EXPECT_TRUE(recorder.calls.empty());
        expectCleared(writer);
    }
}

TEST(Writer, ReopeningAfterACloseStartsAfresh) {
    Recorder recorder;
    VecWriter writer;
    int32_t blocks = IkLiveBlocks();
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_EQ(openRecording(&writer, 8, &recorder), VEC_OK);
        // An open writer holds one block of the kernel, its buffer, and the close gives it back.
        EXPECT_EQ(IkLiveBlocks(), blocks + 1);
        ASSERT_EQ(add(&writer, std::to_string(cycle)), VEC_OK);
        Ko_VecWriterClose(&writer);
        EXPECT_EQ(IkLiveBlocks(), blocks);
    }
    // The recorder is shared by the three cycles, so their single digits add up in order.
    EXPECT_EQ(recorder.output, "012");
}

TEST(Writer, RandomPiecesComeOutWholeAndInOrder) {
    // The standard fixes the sequence of mt19937 for a given seed, and taking remainders instead
    // of using a distribution keeps the pieces the same with every library.
    std::mt19937 random(424242);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        Recorder recorder;
        // Some flushes keep the bytes and grow the buffer by more than any piece.
        for (int i = 0; i < 40; ++i) recorder.answers.push_back(random() % 3 == 0 ? 24 : 0);
        VecWriter writer;
        ASSERT_EQ(openRecording(&writer, 24, &recorder), VEC_OK);
        std::string input;
        for (int i = 0; i < 60; ++i) {
            // 0 to 24 bytes, never more than the buffer's first size, so that each piece fits once
            // the buffer is emptied.
            std::string piece(random() % 25, '\0');
            for (char& ch : piece) ch = static_cast<char>('a' + random() % 26);
            ASSERT_EQ(add(&writer, piece), VEC_OK);
            input += piece;
        }
        // Leaves 0 as the answer at the close. A positive one would keep the last bytes out of the
        // recorded output.
        recorder.answers.clear();
        Ko_VecWriterClose(&writer);
        EXPECT_EQ(recorder.output, input);
    }
}

}  // namespace
