// Tests of kovec-render --batch run as a user runs it, on folders of good, corrupt and other
// files: which outputs it writes and where, what it leaves when a file fails, its plain progress
// lines (its output here is a pipe, not a console), its summary and its exit code. The bar a
// console gets is tested in batch_on_console.sh.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tools/scratch_folder.h"
#include "tools/tool_run.h"

namespace {

const COLORREF kSun = RGB(255, 200, 0);

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// The sample exported by kovec-render, as a Windows or an enhanced metafile.
std::string sampleMetafile(const char* kind) {
    ScratchFolder scratch;
    const std::string path = scratch.path(std::string("sample.") + kind);
    RunResult r = runTool("kovec-render.exe", std::string("--") + kind + " " + quoted(path));
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    return scratch.read(std::string("sample.") + kind);
}

RunResult batch(const ScratchFolder& in, const ScratchFolder& out, const std::string& options) {
    return runTool("kovec-render.exe",
                   "--batch " + quoted(in.path()) + " --out " + quoted(out.path()) + " " + options);
}

// The lines of a text.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        all.push_back(line);
    }
    return all;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Good files, a name shared by two formats, a metafile known by its bytes alone, a corrupt one,
// one that only its name calls a metafile, and a text file, in three folders.
void fillMixedFolder(const ScratchFolder& in) {
    const std::string wmf = sampleMetafile("wmf"), emf = sampleMetafile("emf");
    in.file("a.wmf", wmf);
    in.file("a.emf", emf);
    in.file("drawing", wmf);
    in.file("fake.emf", "not really an enhanced metafile");
    in.file("notes.txt", "a text file\n");
    in.file("sub/b.wmf", wmf);
    in.file("sub/corrupt.wmf", truncatedMetafile());
    in.file("sub/deeper/c.emf", emf);
}

TEST(Batch, ConvertsEveryMetafileKeepingTheFoldersAndGoesOnPastBadFiles) {
    ScratchFolder in, out;
    fillMixedFolder(in);
    RunResult r = batch(in, out, "--recursive --size 320x200");
    EXPECT_EQ(r.exitCode, 8u) << r.out << r.err;

    // Two inputs would share a.png, so both keep their own name before the extension; every
    // other output takes its input's name; the two bad files leave nothing, not even a part.
    EXPECT_EQ(out.files(), (std::vector<std::string>{"a.emf.png", "a.wmf.png", "drawing.png",
                                                     "sub/b.png", "sub/deeper/c.png"}));
    for (const char* name : {"a.wmf.png", "a.emf.png", "drawing.png", "sub/b.png"}) {
        SCOPED_TRACE(name);
        Png png = readPng(out.path(name));
        EXPECT_EQ(png.width, 320);
        EXPECT_EQ(png.height, 200);
        EXPECT_GT(png.count(0, 0, 320, 200, kSun), 20) << "the sun is drawn";
    }
    // The file after the corrupt one in name order is converted too.
    EXPECT_EQ(readPng(out.path("sub/deeper/c.png")).width, 320);

    // One plain line per file, each with the count, the rate and the time left, in name order.
    std::vector<std::string> progress;
    for (const std::string& line : lines(r.out)) {
        if (contains(line, "files/s  ") && contains(line, " left  ")) progress.push_back(line);
    }
    const char* const expected[] = {
        "1/7 ", "converted a.emf -> a.emf.png",
        "2/7 ", "converted a.wmf -> a.wmf.png",
        "3/7 ", "converted drawing -> drawing.png",
        "4/7 ", "refused fake.emf: not a metafile",
        "5/7 ", "converted sub/b.wmf -> sub/b.png",
        "6/7 ", "refused sub/corrupt.wmf: the import refused it: the file is cut short",
        "7/7 ", "converted sub/deeper/c.emf -> sub/deeper/c.png",
    };
    ASSERT_EQ(progress.size(), 7u) << r.out;
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(progress[i].rfind(expected[2 * i], 0), 0u) << progress[i];
        EXPECT_TRUE(contains(progress[i], expected[2 * i + 1])) << progress[i];
    }

    // The summary: the counts, the files passed over, and each refusal with its reason.
    const std::vector<std::string> all = lines(r.out);
    ASSERT_GE(all.size(), 5u);
    const std::vector<std::string> summary(all.end() - 5, all.end());
    EXPECT_EQ(summary[0].rfind("converted 5 of 7 metafile(s) to png in ", 0), 0u) << r.out;
    EXPECT_EQ(summary[1], "passed over 1 file(s) that are not metafiles");
    EXPECT_EQ(summary[2], "refused 2 file(s):");
    EXPECT_EQ(summary[3], "  fake.emf: not a metafile");
    EXPECT_EQ(
        summary[4].rfind("  sub/corrupt.wmf: the import refused it: the file is cut short", 0), 0u)
        << summary[4];
}

TEST(Batch, StaysInTheFolderWithoutRecursiveAndSucceedsWhenEveryFileConverts) {
    ScratchFolder in, out;
    fillMixedFolder(in);
    in.file("fake.emf", sampleMetafile("emf"));  // now a good one
    RunResult r = batch(in, out, "");
    EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
    EXPECT_EQ(out.files(),
              (std::vector<std::string>{"a.emf.png", "a.wmf.png", "drawing.png", "fake.png"}));
    EXPECT_TRUE(contains(r.out, "converted 4 of 4 metafile(s) to png")) << r.out;
    EXPECT_FALSE(contains(r.out, "refused")) << r.out;
    // The folder below it is passed over, and the summary says so and how to take it in.
    EXPECT_TRUE(contains(r.out, "passed over 1 folder(s) below it (--recursive converts them too)"))
        << r.out;
}

TEST(Batch, WritesEachFormat) {
    ScratchFolder in;
    in.file("one.wmf", sampleMetafile("wmf"));
    struct Case {
        const char* format;
        bool (*valid)(const std::string& path);
    } cases[] = {
        {"png", [](const std::string& p) { return readPng(p).width == 800; }},
        {"svg", [](const std::string& p) { return fileBytes(p).rfind("<?xml", 0) == 0; }},
        {"emf",
         [](const std::string& p) {
             HENHMETAFILE m = GetEnhMetaFileA(p.c_str());
             if (m != nullptr) DeleteEnhMetaFile(m);
             return m != nullptr;
         }},
        {"wmf",
         [](const std::string& p) {
             HMETAFILE m = GetMetaFileA(p.c_str());
             if (m != nullptr) DeleteMetaFile(m);
             return m != nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ScratchFolder out;
        RunResult r = batch(in, out, std::string("--format ") + c.format);
        EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
        const std::string name = std::string("one.") + c.format;
        EXPECT_EQ(out.files(), std::vector<std::string>{name});
        EXPECT_TRUE(c.valid(out.path(name)));
    }
}

TEST(Batch, AnOutputThatCannotBeWrittenLeavesNothingAndTheRestGoesOn) {
    ScratchFolder in, out;
    const std::string wmf = sampleMetafile("wmf");
    in.file("a.wmf", wmf);
    in.file("sub/b.wmf", wmf);
    in.file("sub/deeper/c.wmf", wmf);
    out.file("sub/deeper", "a file where the batch wants a folder");
    RunResult r = batch(in, out, "--recursive");
    EXPECT_EQ(r.exitCode, 8u) << r.out << r.err;
    EXPECT_EQ(out.files(), (std::vector<std::string>{"a.png", "sub/b.png", "sub/deeper"}));
    EXPECT_TRUE(contains(r.out, "refused sub/deeper/c.wmf: cannot write")) << r.out;
}

TEST(Batch, AnOutputFolderInsideTheInputIsNoInput) {
    ScratchFolder in;
    in.file("a.wmf", sampleMetafile("wmf"));
    const std::string options = "--recursive --format wmf --batch " + quoted(in.path()) +
                                " --out " + quoted(in.path("converted"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RunResult r = runTool("kovec-render.exe", options);
        EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, "converted 1 of 1 metafile(s)")) << r.out;
    }
    EXPECT_EQ(in.files(), (std::vector<std::string>{"a.wmf", "converted/a.wmf"}));
}

TEST(Batch, AnOutputNeverReplacesItsInput) {
    ScratchFolder in;
    const std::string wmf = sampleMetafile("wmf");
    in.file("a.wmf", wmf);
    in.file("b.emf", sampleMetafile("emf"));
    RunResult r = runTool("kovec-render.exe", "--format wmf --batch " + quoted(in.path()) +
                                                  " --out " + quoted(in.path()));
    EXPECT_EQ(r.exitCode, 8u) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "refused a.wmf: its output would replace it")) << r.out;
    EXPECT_EQ(in.read("a.wmf"), wmf);
    EXPECT_EQ(in.files(), (std::vector<std::string>{"a.wmf", "b.emf", "b.wmf"}));
}

TEST(Batch, BadFoldersAndOptionsGetAMessageAndAnExitCode) {
    ScratchFolder in, out;
    in.file("a.wmf", sampleMetafile("wmf"));
    const std::string folders = "--batch " + quoted(in.path()) + " --out " + quoted(out.path());
    struct Case {
        std::string arguments;
        DWORD exitCode;
        const char* message;
    } cases[] = {
        {"--batch " + quoted(in.path("missing")) + " --out " + quoted(out.path()), 3,
         "cannot read the folder"},
        {"--batch " + quoted(in.path("a.wmf")) + " --out " + quoted(out.path()), 3,
         "cannot read the folder"},
        {"--batch " + quoted(in.path()), 2, "--batch needs --out OUT_DIR"},
        {folders + " " + quoted(in.path("a.wmf")), 2, "--batch takes its input folder"},
        {folders + " -o x.png", 2, "do not go with --batch or --gallery"},
        {folders + " --select-at 1,1", 2, "do not go with --batch or --gallery"},
        {folders + " --format gif", 2, "bad value 'gif' for --format"},
        {folders + " --gallery " + quoted(out.path()), 2, "cannot be combined"},
        {"--out " + quoted(out.path()), 2, "go with --batch or --gallery"},
        {"--recursive", 2, "go with --batch or --gallery"},
        {"--batch", 2, "needs a value"},
        // A gallery of a folder without metafiles: most often the two folders swapped.
        {"--gallery " + quoted(in.path()) + " " + quoted(out.path()), 2,
         "the output folder comes first: --gallery OUT_DIR IN_DIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult r = runTool("kovec-render.exe", c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
        EXPECT_TRUE(out.files().empty());
    }
}

// An output folder that cannot be written stops the batch before its first file, with the exit
// code of an output that cannot be written and one message, and leaves no folder made for it.
TEST(Batch, AnOutputFolderThatCannotBeWrittenStopsTheBatchAtOnce) {
    ScratchFolder in, out;
    const std::string wmf = sampleMetafile("wmf");
    for (const char* name : {"a.wmf", "b.wmf", "c.wmf"}) in.file(name, wmf);
    out.file("taken", "a file, not a folder");
    for (const std::string& folder : {out.path("taken"), out.path("taken/below")}) {
        SCOPED_TRACE(folder);
        RunResult r = runTool("kovec-render.exe",
                              "--batch " + quoted(in.path()) + " --out " + quoted(folder));
        EXPECT_EQ(r.exitCode, 5u) << r.out << r.err;
        EXPECT_TRUE(contains(r.err, "cannot write into")) << r.err;
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(contains(r.out, "converted")) << r.out;
        EXPECT_EQ(out.files(), std::vector<std::string>{"taken"});
    }
    // A folder made for a batch of which no file converts is removed again.
    ScratchFolder bad;
    bad.file("corrupt.wmf", truncatedMetafile());
    RunResult r = runTool("kovec-render.exe",
                          "--batch " + quoted(bad.path()) + " --out " + quoted(out.path("new")));
    EXPECT_EQ(r.exitCode, 8u) << r.out << r.err;
    EXPECT_EQ(out.files(), std::vector<std::string>{"taken"});
}

}  // namespace
