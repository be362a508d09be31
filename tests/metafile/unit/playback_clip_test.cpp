// Clipping records through Ko_VecImportMetafile: which clip objects each sequence of records
// makes, in drawing coordinates, and how saved states scope them. Enhanced metafiles have a
// 1000-pixel recording device fitted into the 800-pixel view (a logical point (x, y) lands at
// (0.8 x, -0.8 y)); Windows metafiles one logical unit to the pixel (x, -y).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "metafile/support/metafile_records.h"
#include "support/drawing_check.h"

namespace {

using vectest::EmfBytes;
using vectest::Imported;
using vectest::WmfBytes;

// Builds small metafiles record by record, imports them and compares the resulting clip objects
// with short strings such as "intersect 0,-400,400,0 a". Helpers append records to a byte builder;
// importClips imports the finished bytes, checks the drawing and hands it to clipsOf, which writes
// those strings in object order. The two tests of single records run tables of cases, importing
// the same bytes again with VEC_IMPORT_SPECIFIED_KINDS, which must leave no clip. The others cover
// outlines beyond the frame, the report's counts and the output size of deep nesting. Record order
// matters, since a clip record acts on the state earlier ones left.
enum : uint32_t {
    kSetPolyFillMode = 19,
    kOffsetClipRgn = 26,
    kSetMetaRgn = 28,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kEllipse = 42,
    kRectangle = 43,
    kBeginPath = 59,
    kEndPath = 60,
    kSelectClipPath = 67,
    kExtSelectClipRgn = 75,
};

// How a region or path combines with the current clip; EXTSELECTCLIPRGN and SELECTCLIPPATH records
// take the same values.
enum : uint32_t { kAnd = 1, kOr = 2, kXor = 3, kDiff = 4, kCopy = 5 };

// Negative values wrap modulo 2^32, which gives the bit pattern of a signed record field: u(-1) is
// 0xFFFFFFFF.
uint32_t u(int v) {
    return static_cast<uint32_t>(v);
}

// Serves the clip rectangles and also kRectangle and kEllipse, because all four records hold just
// a box of four words in this order.
EmfBytes& rect(EmfBytes& e, uint32_t type, int left, int top, int right, int bottom) {
    return e.record(type, {u(left), u(top), u(right), u(bottom)});
}

// EXTSELECTCLIPRGN of rectangles (left, top, right, bottom each) in device units.
EmfBytes& region(EmfBytes& e, uint32_t mode, const std::vector<int>& boxes) {
    // Four numbers make one box, so the list's length must be a multiple of four; an empty list
    // gives a region of no rectangles.
    const uint32_t count = static_cast<uint32_t>(boxes.size() / 4);
    // The region data's byte size and the mode, then a 32-byte header: its size, type 1, the
    // count, the rectangles' bytes and a bounding box left at zero. Two boxes give 64, mode, 32,
    // 1, 2, 32 and four zeros, then eight coordinates.
    std::vector<uint32_t> words = {32 + 16 * count, mode, 32, 1, count, 16 * count, 0, 0, 0, 0};
    for (int b : boxes) words.push_back(u(b));
    return e.record(kExtSelectClipRgn, words);
}

// A data size of 0 means no region at all, which differs from region() with an empty list: that
// one still carries its 32-byte header.
EmfBytes& noRegion(EmfBytes& e, uint32_t mode) {
    return e.record(kExtSelectClipRgn, {0, mode});
}

// Each clip object as its operation and, with an outline, its figures' boxes and fill rule.
std::vector<std::string> clipsOf(const VecHandle& h) {
    // Indexed by the clip object's operation, so the order here must follow the values of that
    // field.
    static const char* const names[] = {"reset",   "intersect", "union", "xor",
                                        "exclude", "set",       "save",  "restore"};
    std::vector<std::string> out;
    for (int32_t i = 0; i < h.objects.count; ++i) {
        const auto* object = static_cast<const VecObject*>(Ko_VecArrayGet(&h.objects, i));
        // Other objects are skipped, so the expected lists hold clips alone even where a case also
        // draws.
        if (object->type != VEC_CLIP) continue;
        const auto* clip = reinterpret_cast<const VecClipObject*>(object);
        std::string s = names[clip->operation];
        const uint8_t* types = VEC_PATH_TYPES(clip->vertexIndices, clip->pointCount);
        // One pass for each figure; end is at least k + 1, so the loop advances whatever type the
        // first point has.
        for (int32_t k = 0; k < clip->pointCount;) {
            int32_t end = k + 1;
            // The close flag shares the byte with the point's type and has to be masked off before
            // the comparison. The next move-to starts a new figure.
            while (end < clip->pointCount && (types[end] & ~VEC_PT_CLOSEFIGURE) != VEC_PT_MOVETO) {
                ++end;
            }
            // Inverted bounds, so that the figure's first point replaces all four.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (int32_t j = k; j < end; ++j) {
                const auto* p = static_cast<const VecPoint*>(
                    Ko_VecArrayGet(&h.vertices, clip->vertexIndices[j]));
                x0 = std::min(x0, p->x);
                y0 = std::min(y0, p->y);
                x1 = std::max(x1, p->x);
                y1 = std::max(y1, p->y);
            }
            char box[80];
            // Six significant digits hide the rounding of float coordinates, so a value within
            // rounding of 80 prints as "80" and the strings can be compared exactly.
            std::snprintf(box, sizeof box, " %g,%g,%g,%g", x0, y0, x1, y1);
            s += box;
            k = end;
        }
        // Objects without points, such as a save, a restore or a reset, stay a bare name; " w"
        // marks the winding rule and " a" any other.
        if (clip->pointCount > 0) s += clip->fillRule == VEC_FILL_WINDING ? " w" : " a";
        out.push_back(s);
    }
    return out;
}

// Takes either builder, as it needs no more than bytes(). The checks are EXPECT and not ASSERT
// because ASSERT returns without a value, which a function with a result cannot do. The strings
// are copies, so they outlast the local drawing.
template <class Bytes>
std::vector<std::string> importClips(const Bytes& b, int32_t flags = 0,
                                     VecImportReport* report = nullptr) {
    Imported drawing;
    EXPECT_EQ(vectest::importBytes(b.bytes(), &drawing.handle, report, flags), VEC_OK);
    EXPECT_TRUE(vectest::drawingIsConsistent(drawing.handle));
    return clipsOf(drawing.handle);
}

using Strings = std::vector<std::string>;

TEST(PlaybackClip, EnhancedMetafileClipRecordsBecomeClipObjects) {
    // The box of IntersectClipRect(0, 0, 500, 500) on the drawing, and of (100, 100, 300, 300).
    const std::string a = " 0,-400,400,0", b = " 80,-240,240,-80";
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas in the table must capture nothing, so they cannot
        // use a and b and write their coordinates out.
        void (*records)(EmfBytes&);
        Strings clips;
    };
    const Case cases[] = {
        {"intersect",
         [](EmfBytes& e) { rect(e, kIntersectClipRect, 0, 0, 500, 500); },
         {"intersect" + a + " a"}},
        {"exclude",
         [](EmfBytes& e) { rect(e, kExcludeClipRect, 100, 100, 300, 300); },
         {"exclude" + b + " a"}},
        {"corners in either order",
         [](EmfBytes& e) { rect(e, kIntersectClipRect, 500, 500, 0, 0); },
         {"intersect" + a + " a"}},
        {"an empty intersection clips everything",
         [](EmfBytes& e) { rect(e, kIntersectClipRect, 100, 100, 100, 300); },
         {"intersect 0,0,0,0 a"}},
        {"an empty exclusion changes nothing",
         [](EmfBytes& e) { rect(e, kExcludeClipRect, 100, 100, 300, 100); },
         {}},
        {"an outline past the frame is cut to it",
         [](EmfBytes& e) { rect(e, kIntersectClipRect, -100, 500, 1500, 700); },
         {"intersect 0,-560,800,-400 a"}},
        {"an exclusion wholly past the frame changes nothing",
         [](EmfBytes& e) { rect(e, kExcludeClipRect, 1100, 0, 1200, 100); },
         {}},
        {"an offset brings in what lay past the frame",
         [](EmfBytes& e) {
             // Lands at 880 to 1040, past the frame's right side at 800, so the cut outline is an
             // empty box that clips everything.
             rect(e, kIntersectClipRect, 1100, 0, 1300, 250);
             // Moves the uncut outline by 1000 drawing units: 880 to 1040 becomes -120 to 40, then
             // is cut to 0 to 40. Had the first cut been kept as the clip, nothing could come
             // back.
             e.record(kOffsetClipRgn, {u(-1000), 0});
         },
         {"intersect 0,0,0,0 a", "set 0,-200,40,0 a"}},
        {"a world transform maps the corners",
         [](EmfBytes& e) {
             // A scale by 2 in both directions takes 50 to 150 to 100 to 300, which is box b on
             // the drawing.
             e.record(kSetWorldTransform, {vectest::floatWord(2), 0, 0, vectest::floatWord(2),
                                           vectest::floatWord(0), vectest::floatWord(0)});
             rect(e, kIntersectClipRect, 50, 50, 150, 150);
         },
         {"intersect" + b + " a"}},
        {"a saved state scopes its clip",
         [](EmfBytes& e) {
             e.record(kSaveDc, {});
             rect(e, kIntersectClipRect, 0, 0, 500, 500);
             e.record(kRestoreDc, {u(-1)});
         },
         {"save", "intersect" + a + " a", "restore"}},
        {"saves without a clip change add nothing",
         [](EmfBytes& e) {
             e.record(kSaveDc, {});
             e.record(kSaveDc, {});
             // Takes back both saves. Neither made an object, because a save object appears only
             // once the clip changes under it.
             e.record(kRestoreDc, {u(-2)});
         },
         {}},
        {"nested, restored to the first level at once",
         [](EmfBytes& e) {
             e.record(kSaveDc, {});
             rect(e, kIntersectClipRect, 0, 0, 500, 500);
             e.record(kSaveDc, {});
             e.record(kSaveDc, {});  // no change at this level
             // The second and third saves share one save object, made here for the first clip
             // change since either of them.
             rect(e, kExcludeClipRect, 100, 100, 300, 300);
             // A positive number names a saved level from the outermost, so this undoes all three
             // saves; two restore objects suffice for the two save objects made.
             e.record(kRestoreDc, {1});
             rect(e, kExcludeClipRect, 100, 100, 300, 300);
         },
         {"save", "intersect" + a + " a", "save", "exclude" + b + " a", "restore", "restore",
          "exclude" + b + " a"}},
        {"a restore past the saves is refused",
         [](EmfBytes& e) {
             e.record(kSaveDc, {});
             rect(e, kIntersectClipRect, 0, 0, 500, 500);
             // One state is saved, so two levels back, level 2 and level 0 do not exist. The clip
             // stays as it was, and the save object is left without a restore.
             e.record(kRestoreDc, {u(-2)});
             e.record(kRestoreDc, {2});
             e.record(kRestoreDc, {0});
         },
         {"save", "intersect" + a + " a"}},
        {"a region in device units",
         [](EmfBytes& e) {
             // One object with a figure for each rectangle; the second box, 100 to 300 by 600 to
             // 700, lands at 80,-560,240,-480.
             region(e, kCopy, {0, 0, 500, 500, 100, 600, 300, 700});
         },
         {"set" + a + " 80,-560,240,-480 w"}},
        {"region modes",
         [](EmfBytes& e) {
             region(e, kAnd, {0, 0, 500, 500});
             region(e, kOr, {100, 100, 300, 300});
             region(e, kXor, {0, 0, 500, 500});
             region(e, kDiff, {100, 100, 300, 300});
         },
         {"intersect" + a + " w", "union" + b + " w", "xor" + a + " w", "exclude" + b + " w"}},
        {"an empty region: a copy clips everything, a union changes nothing",
         [](EmfBytes& e) {
             // Becomes a degenerate outline and not a missing object, since copying an empty
             // region has to hide what follows.
             region(e, kCopy, {});
             region(e, kOr, {});
         },
         {"set 0,0,0,0 w"}},
        {"a copy of no region resets; other modes need a region",
         [](EmfBytes& e) {
             rect(e, kIntersectClipRect, 0, 0, 500, 500);
             // Ignored, so the intersection before it still stands and the copy after it has
             // something to reset.
             noRegion(e, kAnd);
             noRegion(e, kCopy);
             noRegion(e, kCopy);  // already unclipped
         },
         {"intersect" + a + " a", "reset"}},
        // The page mapping scales the offset, the playback's scaling of the picture does not.
        {"an offset moves the clip",
         [](EmfBytes& e) {
             rect(e, kIntersectClipRect, 0, 0, 500, 500);
             rect(e, kExcludeClipRect, 100, 100, 300, 300);
             // The whole clip is made again at its new place: the first outline as a set, the rest
             // with their own operations. 0 to 400 becomes 100 to 500 across, and -400 to 0
             // becomes -450 to -50.
             e.record(kOffsetClipRgn, {100, 50});
         },
         {"intersect" + a + " a", "exclude" + b + " a", "set 100,-450,500,-50 a",
          "exclude 180,-290,340,-130 a"}},
        {"an offset without a clip moves nothing",
         [](EmfBytes& e) {
             e.record(kOffsetClipRgn, {100, 50});
         },
         {}},
        {"the meta region holds beside a copy and a reset",
         [](EmfBytes& e) {
             rect(e, kIntersectClipRect, 0, 0, 500, 500);
             // Turns the current clip into the meta region and adds no object, as what is visible
             // does not change.
             e.record(kSetMetaRgn, {});
             // A set would discard the meta region too, so it is set again first and the copy is
             // intersected with it.
             region(e, kCopy, {100, 100, 300, 300});
             // Removes the copied region but not the meta region, so a set of the meta outline
             // appears instead of a reset.
             noRegion(e, kCopy);
         },
         {"intersect" + a + " a", "set" + a + " a", "intersect" + b + " w", "set" + a + " a"}},
        {"an offset leaves the meta region where it is",
         [](EmfBytes& e) {
             rect(e, kIntersectClipRect, 0, 0, 500, 500);
             e.record(kSetMetaRgn, {});
             rect(e, kIntersectClipRect, 100, 100, 300, 300);
             // Only the clip made after the meta region moves, from 80 to 240 to 180 to 340; the
             // meta outline is set again unmoved.
             e.record(kOffsetClipRgn, {100, 0});
         },
         {"intersect" + a + " a", "intersect" + b + " a", "set" + a + " a",
          "intersect 180,-240,340,-80 a"}},
        {"a meta region without a clip is none",
         [](EmfBytes& e) {
             e.record(kSetMetaRgn, {});
             // There is no meta region to combine with, so the copy is a single set.
             region(e, kCopy, {100, 100, 300, 300});
         },
         {"set" + b + " w"}},
        {"a path with the fill mode, used up",
         [](EmfBytes& e) {
             // Mode 2 is winding, hence the " w"; the ellipse case below sets no mode and gets "
             // a".
             e.record(kSetPolyFillMode, {2});
             e.record(kBeginPath, {});
             rect(e, kRectangle, 100, 100, 300, 300);
             e.record(kEndPath, {});
             e.record(kSelectClipPath, {kCopy});
             e.record(kSelectClipPath, {kCopy});  // no path left: the platform refuses it
         },
         {"set" + b + " w"}},
        {"a curved path past the frame, flattened where it is cut",
         [](EmfBytes& e) {
             e.record(kBeginPath, {});
             // Spans 480 to 960 and is cut at 800. Its centre, 720, lies inside the frame, so its
             // top and bottom survive and the height stays -240 to -80.
             rect(e, kEllipse, 600, 100, 1200, 300);
             e.record(kEndPath, {});
             e.record(kSelectClipPath, {kCopy});
         },
         {"set 480,-240,800,-80 a"}},
        {"a path inside its bracket is refused",
         [](EmfBytes& e) {
             e.record(kBeginPath, {});
             rect(e, kRectangle, 100, 100, 300, 300);
             // No kEndPath came before, so there is no finished path to select.
             e.record(kSelectClipPath, {kAnd});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfBytes e;
        c.records(e);
        EXPECT_EQ(importClips(e), c.clips);
        // With the specified kinds alone no clip object is made.
        EXPECT_EQ(importClips(e, VEC_IMPORT_SPECIFIED_KINDS), Strings());
    }
}

TEST(PlaybackClip, KeepingWhatLiesOutsideKeepsTheWholeOutline) {
    EmfBytes e;
    // Maps to -80 to 1200 across; without the flag the same record is cut to 0 to 800, as in the
    // table above.
    rect(e, kIntersectClipRect, -100, 500, 1500, 700);
    EXPECT_EQ(importClips(e, VEC_IMPORT_KEEP_OUTSIDE), Strings{"intersect -80,-560,1200,-400 a"});
}

TEST(PlaybackClip, WindowsMetafileClipRecordsBecomeClipObjects) {
    // Windows metafile function numbers. Inside this test these names hide the enhanced record
    // types of the same name.
    enum : uint16_t {
        kSaveDc = 0x001E,
        kRestoreDc = 0x0127,
        kSelectClipRegion = 0x012C,
        kSelectObject = 0x012D,
        kOffsetClipRgn = 0x0220,
        kExcludeClipRect = 0x0415,
        kIntersectClipRect = 0x0416,
        kCreateRegion = 0x06FF,
    };
    // A region object of two scans: (10, 20)-(30, 40) and (50, 20)-(60, 40); then (10, 40)-(20,
    // 50). Its slot is 0.
    const std::initializer_list<int> twoScans = {0,  6,  0,  0,  38, 2, 4, 10, 20, 60, 50, 4, 20,
                                                 40, 10, 30, 50, 60, 4, 2, 40, 50, 10, 20, 2};
    struct Case {
        const char* name;
        // The scans come as a parameter because a lambda that becomes a function pointer cannot
        // capture them.
        void (*records)(WmfBytes&, const std::initializer_list<int>&);
        Strings clips;
    };
    const Case cases[] = {
        {"rectangles, their sides from the bottom",
         [](WmfBytes& w, const std::initializer_list<int>&) {
             // The words run bottom, right, top, left: 400, 300, 200, 100 is the box from (100,
             // 200) to (300, 400), with y negated on the drawing.
             w.record(kIntersectClipRect, {400, 300, 200, 100});
             w.record(kExcludeClipRect, {300, 200, 250, 150});
         },
         {"intersect 100,-400,300,-200 a", "exclude 150,-300,200,-250 a"}},
        {"an offset, y first",
         [](WmfBytes& w, const std::initializer_list<int>&) {
             w.record(kIntersectClipRect, {400, 300, 200, 100});
             // The first word, 10, moves down and the second, 20, moves right: 100 to 300 becomes
             // 120 to 320, and -200 becomes -210.
             w.record(kOffsetClipRgn, {10, 20});
         },
         {"intersect 100,-400,300,-200 a", "set 120,-410,320,-210 a"}},
        {"a region object selected, then none",
         [](WmfBytes& w, const std::initializer_list<int>& scans) {
             w.record(kCreateRegion, scans);  // slot 0
             w.record(kCreateRegion, scans);  // slot 1
             w.record(kSelectClipRegion, {1});
             // Selecting a region as an object sets the clip just as kSelectClipRegion does, so
             // the same set appears twice.
             w.record(kSelectObject, {1});
             w.record(kSelectClipRegion, {0});  // none, whatever slot 0 holds
         },
         {"set 10,-40,30,-20 50,-40,60,-20 10,-50,20,-40 w",
          "set 10,-40,30,-20 50,-40,60,-20 10,-50,20,-40 w", "reset"}},
        {"a region whose scans run past the record clips nothing it knows",
         [](WmfBytes& w, const std::initializer_list<int>&) {
             // Ends after the first scan's top and bottom, 20 and 40, before the four side
             // positions that scan announces.
             w.record(kCreateRegion, {0, 6, 0, 0, 38, 2, 4, 10, 20, 60, 50, 4, 20, 40});
             w.record(kSelectObject, {0});
             w.record(kSelectClipRegion, {1});  // no object there
         },
         {}},
        {"saved states",
         [](WmfBytes& w, const std::initializer_list<int>&) {
             w.record(kSaveDc, {});
             w.record(kIntersectClipRect, {400, 300, 200, 100});
             w.record(kRestoreDc, {-1});
         },
         {"save", "intersect 100,-400,300,-200 a", "restore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WmfBytes w;
        // A frame of 800 by 800 units, large enough that no outline in the table is cut.
        w.placeable(0, 0, 800, 800);
        c.records(w, twoScans);
        EXPECT_EQ(importClips(w), c.clips);
        EXPECT_EQ(importClips(w, VEC_IMPORT_SPECIFIED_KINDS), Strings());
    }
}

TEST(PlaybackClip, TheReportCountsClippingAndWhatItClipsAsDrawn) {
    EmfBytes e;
    rect(e, kIntersectClipRect, 0, 0, 500, 500);
    rect(e, kRectangle, 100, 100, 200, 200);
    // Leaves the picture unchanged but makes the union below inexact, since a plain union could
    // show more than the meta region allows.
    e.record(kSetMetaRgn, {});
    region(e, kOr, {0, 0, 100, 100});  // bounded by the meta region: approximated
    rect(e, kRectangle, 100, 100, 200, 200);
    struct {
        int32_t flags;
        int32_t exact, approximated, passedOver;
    } const cases[] = {
        {0, 5, 2, 0},  // the header and end record among the exact ones
        {VEC_IMPORT_SPECIFIED_KINDS, 2, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        VecImportReport report;
        importClips(e, c.flags, &report);
        EXPECT_EQ(report.exact, c.exact);
        EXPECT_EQ(report.approximated, c.approximated);
        EXPECT_EQ(report.passedOver, c.passedOver);
    }
}

TEST(PlaybackClip, DeepNestingStaysLinear) {
    constexpr int kDepth = 100000;
    // Each level clips once: a save and a clip for each level the budget keeps, and one
    // absolute restore restores them all.
    EmfBytes nested;
    for (int i = 0; i < kDepth; ++i) {
        nested.record(kSaveDc, {});
        // The right side cycles from 1000 down to 501, so neighbouring levels differ in their
        // clip.
        rect(nested, kIntersectClipRect, 0, 0, 1000 - i % 500, 1000);
    }
    nested.record(kRestoreDc, {1});
    const Strings clips = importClips(nested);
    const auto saves = std::count(clips.begin(), clips.end(), "save");
    // The budget may drop the deeper levels, so the exact number is left open; what must hold is
    // that saves and restores balance.
    EXPECT_GT(saves, kDepth / 4);
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "restore"), saves);
    // At most a save, a clip and a restore for each level.
    EXPECT_LE(clips.size(), 3u * kDepth);
    EXPECT_EQ(clips.back(), "restore");

    // Saves without clips add nothing, and moves of a long clip stop being made again: the
    // clip objects stay in proportion to the file.
    EmfBytes moved;
    for (int i = 0; i < kDepth; ++i) moved.record(kSaveDc, {});
    for (int i = 0; i < 300; ++i) rect(moved, kIntersectClipRect, 0, 0, 1000 - i, 1000);
    // Making the 300 clips again for each of these 10000 moves would add 3000000 objects.
    for (int i = 0; i < kDepth / 10; ++i) moved.record(kOffsetClipRgn, {1, 0});
    VecImportReport report;
    const Strings few = importClips(moved, 0, &report);
    EXPECT_EQ(few.size(), 301u);  // the level's save and the clips; no move made again
    // Each move that was not carried out is still counted, as approximated.
    EXPECT_EQ(report.approximated, kDepth / 10);
}

}  // namespace
