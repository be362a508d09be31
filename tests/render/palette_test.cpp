// Tests of the drawing's palette (Windows only): the handle keeps a duplicate of its own,
// releases it when replaced or freed, copies it with the drawing, and reports a failed
// duplication.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "ImagingKernel.h"
#include "kovec.h"

namespace {

// Makes a palette of three entries that differ in red (0, 1, 2). The caller owns it and must
// delete it. LOGPALETTE already contains one entry, so the storage has room for four.
HPALETTE makePalette() {
    char storage[sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY)];
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage);
    logical->palVersion = 0x300;
    logical->palNumEntries = 3;
    for (int i = 0; i < 3; ++i) logical->palPalEntry[i] = PALETTEENTRY{BYTE(i), 7, 9, 0};
    return CreatePalette(logical);
}

// GetObjectType answers 0 for a handle that no longer names a GDI object, which is how the tests
// see that a palette was deleted.
bool isPalette(HPALETTE p) {
    return GetObjectType(p) == OBJ_PAL;
}

TEST(Palette, SetKeepsADuplicateAndReleasesTheOldOne) {
    VecHandle h;
    Ko_VecInit(&h);
    HPALETTE mine = makePalette();
    ASSERT_EQ(Ko_VecSetPalette(&h, mine), VEC_OK);
    HPALETTE held = Ko_VecGetPalette(&h);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, mine);
    // With no output buffer, GetPaletteEntries answers the number of entries, so this shows that
    // the duplicate has the size of the original.
    EXPECT_EQ(GetPaletteEntries(held, 0, 0, nullptr), 3u);

    ASSERT_EQ(Ko_VecSetPalette(&h, mine), VEC_OK);
    EXPECT_FALSE(isPalette(held)) << "the replaced duplicate is deleted";
    held = Ko_VecGetPalette(&h);

    ASSERT_EQ(Ko_VecSetPalette(&h, nullptr), VEC_OK);
    EXPECT_EQ(Ko_VecGetPalette(&h), nullptr);
    EXPECT_FALSE(isPalette(held));
    EXPECT_TRUE(isPalette(mine)) << "the caller's palette stays the caller's";
    DeleteObject(mine);

    EXPECT_EQ(Ko_VecSetPalette(nullptr, nullptr), VEC_ERR_PARAM);
    EXPECT_EQ(Ko_VecGetPalette(nullptr), nullptr);
}

// Ko_VecSetPalette releases the held palette before it duplicates the new one. A failure in
// between leaves the handle with none, and the caller cannot count on the former palette still
// being there.
TEST(Palette, FailedDuplicationLeavesNoPalette) {
    VecHandle h;
    Ko_VecInit(&h);
    HPALETTE mine = makePalette();
    ASSERT_EQ(Ko_VecSetPalette(&h, mine), VEC_OK);
    HPALETTE held = Ko_VecGetPalette(&h);
    IkFailAfter(1, 0);
    EXPECT_EQ(Ko_VecSetPalette(&h, mine), VEC_ERR_FAILURE);
    EXPECT_EQ(Ko_VecGetPalette(&h), nullptr);
    EXPECT_FALSE(isPalette(held)) << "the old palette is already released";
    DeleteObject(mine);
}

TEST(Palette, FreeDeletesItAndCopyDuplicatesIt) {
    VecHandle h, copy;
    Ko_VecInit(&h);
    // The target of the copy is zeroed and not passed to Ko_VecInit.
    std::memset(&copy, 0, sizeof copy);
    HPALETTE mine = makePalette();
    ASSERT_EQ(Ko_VecSetPalette(&h, mine), VEC_OK);
    ASSERT_EQ(Ko_VecCopy(&copy, &h), VEC_OK);
    ASSERT_NE(copy.palette, nullptr);
    EXPECT_NE(copy.palette, h.palette);
    HPALETTE held = h.palette;
    // The source is freed first: had the copy shared its palette, the copy's handle would now be
    // dead too.
    Ko_VecFree(&h);
    EXPECT_FALSE(isPalette(held));
    EXPECT_TRUE(isPalette(copy.palette));

    VecHandle failed;
    std::memset(&failed, 0, sizeof failed);
    IkFailAfter(1, 0);  // a drawing without objects: the palette is the only fallible call
    EXPECT_EQ(Ko_VecCopy(&failed, &copy), VEC_ERR_FAILURE);
    EXPECT_EQ(failed.palette, nullptr);
    Ko_VecFree(&failed);
    Ko_VecFree(&copy);
    DeleteObject(mine);
}

}  // namespace
