// Tests of kovec-convert's folder modes: --batch over a folder with a corrupt file, a file that
// is no metafile and a folder below it (outputs, what a failure leaves, the plain progress
// lines into a pipe, the summary and the exit code), and --gallery's page.
#include <gtest/gtest.h>

#include <string>

#include "convert/convert_run.h"

namespace {

void fillFolder(const Scratch& scratch) {
    scratch.write("in/plan.wmf", twoRectangles());
    scratch.write("in/square.emf", oneRectangleEmf());
    scratch.write("in/broken/cut.wmf", truncatedMetafile());
    scratch.write("in/notes.txt", "not a drawing");
}

TEST(ConvertBatch, GoesOnPastACorruptFileAndSaysSo) {
    Scratch scratch;
    fillFolder(scratch);
    const ConvertRun run = runConvert(
        {"--batch", "in", "--out", "out", "--format", "svg", "--recursive"}, scratch.path());
    EXPECT_EQ(run.exitCode, 8) << run.err;
    EXPECT_TRUE(exists(scratch / "out/plan.svg"));
    EXPECT_TRUE(exists(scratch / "out/square.svg"));
    EXPECT_EQ(parseSvg(scratch / "out/plan.svg").width, "800");
    // The corrupt file leaves neither an output nor the folder made for it, nor a part file.
    EXPECT_FALSE(exists(scratch / "out/broken"));
    EXPECT_NE(run.out.find("3/3"), std::string::npos) << "a line a file, into a pipe";
    EXPECT_NE(run.out.find("converted plan.wmf -> plan.svg"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("converted 2 of 3 metafile(s) to svg"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("passed over 1 file(s) that are not metafiles"), std::string::npos);
    EXPECT_NE(run.out.find("refused 1 file(s):\n  broken/cut.wmf: the import refused it: the "
                           "file is cut short or damaged"),
              std::string::npos)
        << run.out;
}

// On a terminal the progress is a bar drawn again in place, and a refusal is printed above it.
TEST(ConvertBatch, DrawsABarOnATerminal) {
    Scratch scratch;
    fillFolder(scratch);
    const ConvertRun run = runConvert(
        {"--batch", "in", "--out", "out", "--format", "svg", "--recursive"}, scratch.path(), true);
    EXPECT_EQ(run.exitCode, 8) << run.out;
    EXPECT_NE(run.out.find("\r[########################] 3/3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\rrefused broken/cut.wmf: the import refused it"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("converted plan.wmf -> plan.svg"), std::string::npos)
        << "no line a file on a terminal";
    EXPECT_NE(run.out.find("converted 2 of 3 metafile(s) to svg"), std::string::npos);
}

TEST(ConvertBatch, WithoutRecursiveCountsTheFoldersPassedOver) {
    Scratch scratch;
    fillFolder(scratch);
    const ConvertRun run = runConvert({"--batch", "in", "--out", "out"}, scratch.path());
    if (rendererDraws()) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(exists(scratch / "out/plan.png"));
    } else {
        // Every PNG refused: the folder made for them is not left behind.
        EXPECT_EQ(run.exitCode, 8);
        EXPECT_FALSE(exists(scratch / "out"));
    }
    EXPECT_NE(run.out.find("metafile(s) to png"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("passed over 1 folder(s) below it (--recursive converts them too)"),
              std::string::npos)
        << run.out;
}

TEST(ConvertBatch, SharedNamesKeepTheirWholeNamesAndTheOutputFolderIsNotInput) {
    Scratch scratch;
    scratch.write("in/a.wmf", twoRectangles());
    scratch.write("in/a.emf", oneRectangleEmf());
    scratch.write("in/A.wmf", twoRectangles());  // another name here, where case counts
    const ConvertRun first = runConvert(
        {"--batch", "in", "--out", "in/svg", "--format", "svg", "--recursive"}, scratch.path());
    EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
    for (const char* name : {"in/svg/a.wmf.svg", "in/svg/a.emf.svg", "in/svg/A.svg"})
        EXPECT_TRUE(exists(scratch / name)) << name;
    // Again: what the first run wrote into the folder below is not taken for input.
    const ConvertRun again = runConvert(
        {"--batch", "in", "--out", "in/svg", "--format", "svg", "--recursive"}, scratch.path());
    EXPECT_NE(again.out.find("converted 3 of 3"), std::string::npos) << again.out;
}

TEST(ConvertBatch, FoldersThatCannotBeUsedStopItAtOnce) {
    Scratch scratch;
    fillFolder(scratch);
    scratch.write("blocker", "a file");
    const ConvertRun missing = runConvert({"--batch", "nowhere", "--out", "out"}, scratch.path());
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.err.find("cannot read the folder 'nowhere'"), std::string::npos);
    const ConvertRun blocked =
        runConvert({"--batch", "in", "--out", "blocker", "--format", "svg"}, scratch.path());
    EXPECT_EQ(blocked.exitCode, 5);
    EXPECT_NE(blocked.err.find("it is a file, not a folder"), std::string::npos) << blocked.err;
    EXPECT_FALSE(exists(scratch / "out"));
}

TEST(ConvertGallery, WritesAPageOfEveryFileWithoutThePlatform) {
    Scratch scratch;
    fillFolder(scratch);
    const ConvertRun run = runConvert({"--gallery", "g", "in", "--recursive"}, scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string page = readWhole(scratch / "g/index.html");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("kovec gallery"), std::string::npos);
    for (const char* name : {"plan.wmf", "square.emf", "broken/cut.wmf"})
        EXPECT_NE(page.find(std::string("data-name=\"") + name + "\""), std::string::npos) << name;
    EXPECT_EQ(page.find("Platform (reference)"), std::string::npos)
        << "no platform to compare with";
    EXPECT_NE(page.find("cut short or damaged"), std::string::npos);
    EXPECT_NE(run.out.find("gallery:  3 metafile(s)"), std::string::npos) << run.out;
    if (rendererDraws()) {
        for (const char* file :
             {"plan.wmf.kovec.png", "plan.wmf.kovec-3x.png", "plan.wmf.svg", "square.emf.svg"})
            EXPECT_TRUE(exists(scratch / (std::string("g/files/") + file))) << file;
    }
    // An empty folder, or the two folders the other way round.
    scratch.write("empty/notes.txt", "nothing");
    const ConvertRun none = runConvert({"--gallery", "g2", "empty"}, scratch.path());
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("the output folder comes first"), std::string::npos);
}

}  // namespace
