// playback_clip.cpp: clipping records as the drawing's clip objects (see playback.h and
// playback_clip.h). The effective clip is the meta region and the clip region together; each
// record that combines with it becomes one clip object, and one that replaces it (a copy under
// a meta region, a reset to the meta region, an offset) makes the clip again from its steps.
// A level of the state stack saves the drawing's clip before its first change, and restoring
// the state restores every save made above it.
#include <cmath>

#include "metafile/painting/import_builder.h"
#include "metafile/painting/painter.h"
#include "metafile/playback/playback.h"

namespace vec::playback {
namespace {

// Steps one clip is made again from, at most; a longer clip stays as the drawing has it and
// counts as approximated from then on.
constexpr uint32_t kLongestRemake = 256;

// The four corners of a box in drawing coordinates, as one closed figure.
void boxOutline(double left, double top, double right, double bottom, VecPoint* points,
                uint8_t* types) {
    points[0] = Painter::drawingPoint(Point{left, top});
    points[1] = Painter::drawingPoint(Point{right, top});
    points[2] = Painter::drawingPoint(Point{right, bottom});
    points[3] = Painter::drawingPoint(Point{left, bottom});
    types[0] = VEC_PT_MOVETO;
    types[1] = types[2] = VEC_PT_LINETO;
    types[3] = VEC_PT_LINETO | VEC_PT_CLOSEFIGURE;
}

// An outline that encloses nothing: what an empty region is.
constexpr VecPoint kNoArea[2] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
constexpr uint8_t kNoAreaTypes[2] = {VEC_PT_MOVETO, VEC_PT_LINETO};

// Segments a Bezier segment of a clip outline is flattened into where the frame cuts it.
constexpr uint32_t kCurveSegments = 16;

bool inside(const ClipBox& box, const VecPoint& p) {
    // The box is in the device's y-down coordinates, the drawing's y points up.
    return p.x >= box.left && p.x <= box.right && -p.y >= box.top && -p.y <= box.bottom;
}

// One figure's points with its curves flattened.
bool flattenFigure(const VecPoint* points, const uint8_t* types, uint32_t n,
                   BlockArray<VecPoint>* out) {
    out->clear();
    for (uint32_t i = 0; i < n; ++i) {
        if ((types[i] & ~VEC_PT_CLOSEFIGURE) != VEC_PT_BEZIERTO || i + 2 >= n || i == 0) {
            if (!out->push(points[i])) return false;
            continue;
        }
        const VecPoint p0 = points[i - 1], p1 = points[i], p2 = points[i + 1], p3 = points[i + 2];
        for (uint32_t k = 1; k <= kCurveSegments; ++k) {
            const float t = static_cast<float>(k) / kCurveSegments, u = 1 - t;
            const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            const VecPoint q{a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                             a * p0.y + b * p1.y + c * p2.y + d * p3.y, 0, 0};
            if (!out->push(q)) return false;
        }
        i += 2;
    }
    return true;
}

// The closed polygon cut to the box edge by edge: what is inside keeps its winding.
bool cutPolygon(const ClipBox& box, BlockArray<VecPoint>* polygon, BlockArray<VecPoint>* spare) {
    // Each edge as a distance from it, positive outside.
    const auto side = [&box](int edge, const VecPoint& p) {
        switch (edge) {
            case 0:
                return box.left - p.x;
            case 1:
                return p.x - box.right;
            case 2:
                return box.top + p.y;  // above the top: -y < top
            default:
                return -p.y - box.bottom;
        }
    };
    for (int edge = 0; edge < 4; ++edge) {
        spare->clear();
        const uint32_t n = polygon->size();
        for (uint32_t i = 0; i < n; ++i) {
            const VecPoint p = (*polygon)[i], q = (*polygon)[(i + 1) % n];
            const double sp = side(edge, p), sq = side(edge, q);
            if (sp <= 0 && !spare->push(p)) return false;
            if ((sp <= 0) != (sq <= 0)) {
                const double t = sp / (sp - sq);
                // On the edge itself, exactly, so that cut figures meet the frame's pixels.
                VecPoint c{static_cast<float>(p.x + (q.x - p.x) * t),
                           static_cast<float>(p.y + (q.y - p.y) * t), 0, 0};
                if (edge == 0) c.x = static_cast<float>(box.left);
                if (edge == 1) c.x = static_cast<float>(box.right);
                if (edge == 2) c.y = static_cast<float>(-box.top);
                if (edge == 3) c.y = static_cast<float>(-box.bottom);
                if (!spare->push(c)) return false;
            }
        }
        polygon->clear();
        if (!polygon->append(spare->data(), spare->size())) return false;
        if (polygon->size() < 3) return true;
    }
    return true;
}

}  // namespace

ClipSteps::Added ClipSteps::add(const ClipStep& step, const VecPoint* points, const uint8_t* types,
                                int32_t* index) {
    const uint64_t cost = kStepCost + kPointCost * step.count;
    if (!budget_.fits(cost)) return Added::overBudget;
    if (!steps_.reserve(uint64_t{steps_.size()} + 1) ||
        !points_.reserve(uint64_t{points_.size()} + step.count) ||
        !types_.reserve(uint64_t{types_.size()} + step.count)) {
        return Added::noMemory;
    }
    ClipStep kept = step;
    kept.first = points_.size();
    points_.append(points, step.count);
    types_.append(types, step.count);
    *index = static_cast<int32_t>(steps_.size());
    steps_.push(kept);
    budget_.take(cost);
    return Added::ok;
}

uint32_t ClipSteps::keepRegion(const double* boxes, uint32_t count, bool* noMemory) {
    const uint64_t cost = 2 * (sizeof(Span) + 4 * sizeof(double) * uint64_t{count});
    if (!budget_.fits(cost)) return 0;
    if (!regions_.reserve(uint64_t{regions_.size()} + 1) ||
        !regionBoxes_.reserve(uint64_t{regionBoxes_.size()} + 4 * uint64_t{count})) {
        *noMemory = true;
        return 0;
    }
    regions_.push(Span{regionBoxes_.size(), count});
    regionBoxes_.append(boxes, 4 * count);
    budget_.take(cost);
    return regions_.size();
}

const double* ClipSteps::region(uint32_t id, uint32_t* count) const {
    if (id == 0 || id > regions_.size()) return nullptr;
    const Span& s = regions_[id - 1];
    *count = s.count;
    return regionBoxes_.data() + s.first;
}

bool Playback::addClipObject(int32_t operation, const VecPoint* points, const uint8_t* types,
                             uint32_t count, int32_t fillRule) {
    // Figures reaching past the frame are cut to it; what is past it shows nothing anyway.
    BlockArray<VecPoint> cutPoints, polygon, spare;
    BlockArray<uint8_t> cutTypes;
    if (cutClips_ && count > 0) {
        bool cut = false;
        for (uint32_t i = 0; i < count && !cut; ++i) cut = !inside(clipFrame_, points[i]);
        for (uint32_t i = 0; i < count && cut;) {
            uint32_t end = i + 1;
            while (end < count && (types[end] & ~VEC_PT_CLOSEFIGURE) != VEC_PT_MOVETO) ++end;
            if (!flattenFigure(points + i, types + i, end - i, &polygon) ||
                !cutPolygon(clipFrame_, &polygon, &spare)) {
                return false;
            }
            const uint32_t n = polygon.size();
            if (n >= 3) {
                VecPoint* p = cutPoints.extend(n);
                uint8_t* t = cutTypes.extend(n);
                if (p == nullptr || t == nullptr) return false;
                for (uint32_t k = 0; k < n; ++k) {
                    p[k] = polygon[k];
                    t[k] = k == 0 ? VEC_PT_MOVETO : VEC_PT_LINETO;
                }
                t[n - 1] |= VEC_PT_CLOSEFIGURE;
            }
            i = end;
        }
        if (cut) {
            if (cutPoints.empty()) {
                // Nothing of it inside the frame: an intersection or a set leaves nothing there,
                // anything else changes nothing there.
                if (operation != VEC_CLIP_INTERSECT && operation != VEC_CLIP_SET) return true;
                points = kNoArea;
                types = kNoAreaTypes;
                count = 2;
            } else {
                points = cutPoints.data();
                types = cutTypes.data();
                count = cutPoints.size();
            }
        }
    }
    const bool outline = operation != VEC_CLIP_RESET;
    if (outline && vecCheckOutline(static_cast<int32_t>(count), points, types) != VEC_OK) {
        // An outline the drawing cannot hold (none of the figures above make one): the clip
        // stays as it is, and what it clips is approximated.
        state().clipped = true;
        return true;
    }
    ClipScope& c = state().clip;
    if (!c.saved) {
        // The level's first change: the clip it started with is what restoring it brings back.
        if (!builder_.addClip(VEC_CLIP_SAVE, nullptr, nullptr, 0, 0)) return false;
        clipSaves_.added(VEC_CLIP_SAVE);
        ++c.openSaves;
        c.saved = true;
    }
    if (!builder_.addClip(operation, outline ? points : nullptr, outline ? types : nullptr,
                          outline ? static_cast<int32_t>(count) : 0, fillRule)) {
        return false;
    }
    clipSaves_.added(operation);
    return true;
}

Outcome Playback::clipStep(const ClipStep& step, const VecPoint* points, const uint8_t* types) {
    int32_t index = -1;
    switch (clipSteps_.add(step, points, types, &index)) {
        case ClipSteps::Added::ok:
            state().clip.step = index;
            return Outcome::exact;
        case ClipSteps::Added::overBudget:
            // The clip in force is no longer known: what is drawn under it is approximated.
            state().clipped = true;
            return Outcome::overBudget;
        case ClipSteps::Added::noMemory:
            break;
    }
    return Outcome::noMemory;
}

Outcome Playback::remakeClip(int32_t newest) {
    DcState& s = state();
    if (newest < 0) {
        s.clipped = false;
        return addClipObject(VEC_CLIP_RESET, nullptr, nullptr, 0, 0) ? Outcome::exact
                                                                     : Outcome::noMemory;
    }
    // The steps from the oldest, with the distance each is moved by the moves after it.
    int32_t chain[kLongestRemake];
    uint32_t n = 0;
    for (int32_t at = newest; at >= 0; at = clipSteps_.at(at).parent) {
        if (n == kLongestRemake) {
            s.clipped = true;
            return Outcome::approximated;
        }
        chain[n++] = at;
    }
    // Each step made again costs the allowance, so that a file of many moves cannot make
    // more clip objects than its bytes justify.
    uint64_t cost = n;
    for (uint32_t i = 0; i < n; ++i) cost += clipSteps_.at(chain[i]).count;
    if (cost > remakeAllowance_) {
        s.clipped = true;
        return Outcome::approximated;
    }
    remakeAllowance_ -= cost;

    // The distance each step is moved by: the moves after it, but for those whose stop (the
    // meta region of their time) it is part of. Walking from the newest, the moves' stops come
    // oldest last, so the moves that end are always the first still counted.
    struct Moves {
        int32_t stop;
        double dx, dy;
    };
    Moves moves[kLongestRemake];
    double shiftX[kLongestRemake], shiftY[kLongestRemake];
    uint32_t head = 0, tail = 0;
    double dx = 0, dy = 0;
    for (uint32_t i = 0; i < n; ++i) {
        while (head < tail && moves[head].stop == chain[i]) {
            dx -= moves[head].dx;
            dy -= moves[head].dy;
            ++head;
        }
        shiftX[i] = dx;
        shiftY[i] = dy;
        const ClipStep& step = clipSteps_.at(chain[i]);
        if (step.operation != ClipStep::kMove) continue;
        if (head < tail && moves[tail - 1].stop == step.stop) {
            moves[tail - 1].dx += step.dx;
            moves[tail - 1].dy += step.dy;
        } else {
            moves[tail++] = Moves{step.stop, step.dx, step.dy};
        }
        dx += step.dx;
        dy += step.dy;
    }

    BlockArray<VecPoint> moved;
    bool first = true;
    for (uint32_t i = n; i-- > 0;) {
        const ClipStep& step = clipSteps_.at(chain[i]);
        if (step.operation == ClipStep::kMove) continue;
        const double sx = shiftX[i], sy = shiftY[i];
        const VecPoint* outline = clipSteps_.points(step);
        if (sx != 0 || sy != 0) {
            if (!moved.resize(step.count)) return Outcome::noMemory;
            for (uint32_t k = 0; k < step.count; ++k) {
                moved[k] = outline[k];
                moved[k].x = static_cast<float>(moved[k].x + sx);
                moved[k].y = static_cast<float>(moved[k].y + sy);
            }
            outline = moved.data();
        }
        int32_t operation = step.operation;
        if (first) {
            // Every clip starts from unclipped: an intersection with it is the outline alone.
            if (operation == VEC_CLIP_INTERSECT) {
                operation = VEC_CLIP_SET;
            } else if (operation != VEC_CLIP_SET &&
                       !addClipObject(VEC_CLIP_RESET, nullptr, nullptr, 0, 0)) {
                return Outcome::noMemory;
            }
            first = false;
        }
        if (!addClipObject(operation, outline, clipSteps_.types(step), step.count, step.fillRule)) {
            return Outcome::noMemory;
        }
    }
    if (first && !addClipObject(VEC_CLIP_RESET, nullptr, nullptr, 0, 0)) return Outcome::noMemory;
    s.clipped = false;
    return Outcome::exact;
}

Outcome Playback::combineClip(uint32_t mode, const VecPoint* points, const uint8_t* types,
                              uint32_t count, int32_t fillRule) {
    if (mode < kRegionAnd || mode > kRegionCopy) return Outcome::exact;  // the platform refuses it
    DcState& s = state();
    const ClipScope c = s.clip;
    if (count == 0) {
        // An empty region adds nothing to a union, a difference or a symmetric difference.
        if (mode != kRegionAnd && mode != kRegionCopy) return Outcome::exact;
        points = kNoArea;
        types = kNoAreaTypes;
        count = 2;
    }
    ClipStep step{};
    step.operation = static_cast<int32_t>(mode);  // the combine modes are the clip operations
    step.parent = c.step;
    step.count = count;
    step.fillRule = fillRule;
    step.stop = -1;
    bool remake = false, approximated = false;
    if (mode == kRegionCopy) {
        // A copy replaces the clip region; the meta region still holds beside it.
        if (c.meta >= 0) {
            step.operation = VEC_CLIP_INTERSECT;
            step.parent = c.meta;
            remake = true;
        } else {
            step.parent = -1;
            s.clipped = false;
        }
    } else if ((mode == kRegionOr || mode == kRegionXor) && c.meta >= 0) {
        // The meta region would bound the union: the clip objects cannot say so.
        approximated = true;
    }
    const Outcome added = clipStep(step, points, types);
    if (added != Outcome::exact) return added;
    if (remake) {
        const Outcome made = remakeClip(state().clip.step);
        if (made != Outcome::exact) return made;
    } else if (!addClipObject(step.operation, points, types, count, fillRule)) {
        return Outcome::noMemory;
    }
    if (!approximated) return Outcome::exact;
    state().clipped = true;
    return Outcome::approximated;
}

Outcome Playback::clipRect(const Box& box, bool exclude) {
    if (!furtherKinds_) {
        state().clipped = true;
        return Outcome::passedOver;
    }
    // The platform makes a rectangle of the corners on the device, at whole pixels.
    const Affine m = toDevice();
    const Point a = m.apply(Point{box.left, box.top});
    const Point b = m.apply(Point{box.right, box.bottom});
    const double left = std::floor(std::fmin(a.x, b.x) + 0.5);
    const double right = std::floor(std::fmax(a.x, b.x) + 0.5);
    const double top = std::floor(std::fmin(a.y, b.y) + 0.5);
    const double bottom = std::floor(std::fmax(a.y, b.y) + 0.5);
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
        !std::isfinite(bottom)) {
        return Outcome::exact;
    }
    VecPoint points[4];
    uint8_t types[4];
    boxOutline(left, top, right, bottom, points, types);
    const uint32_t count = left < right && top < bottom ? 4 : 0;
    return combineClip(exclude ? kRegionDiff : kRegionAnd, points, types, count,
                       VEC_FILL_ALTERNATE);
}

Outcome Playback::clipRegion(uint32_t mode, const double* boxes, uint32_t count) {
    if (!furtherKinds_) {
        state().clipped = true;
        return Outcome::passedOver;
    }
    // The boxes are in the recording's device units, which the playback maps as it maps the
    // device: the region is never turned by the logical mapping.
    BlockArray<VecPoint> points;
    BlockArray<uint8_t> types;
    if (!points.reserve(4 * uint64_t{count}) || !types.reserve(4 * uint64_t{count})) {
        return Outcome::noMemory;
    }
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const double* b = boxes + 4 * i;
        const Point p = outer_.apply(Point{b[0], b[1]});
        const Point q = outer_.apply(Point{b[2], b[3]});
        if (!(p.x != q.x && p.y != q.y) || !std::isfinite(p.x + p.y + q.x + q.y)) continue;
        points.extend(4);
        types.extend(4);
        boxOutline(std::fmin(p.x, q.x), std::fmin(p.y, q.y), std::fmax(p.x, q.x),
                   std::fmax(p.y, q.y), points.data() + n, types.data() + n);
        n += 4;
    }
    // A region's rectangles never overlap; winding keeps any that a file lets overlap inside.
    return combineClip(mode, points.data(), types.data(), n, VEC_FILL_WINDING);
}

Outcome Playback::resetClip() {
    if (!furtherKinds_) {
        state().clipped = false;
        return Outcome::passedOver;
    }
    ClipScope& c = state().clip;
    if (c.step == c.meta && !state().clipped) return Outcome::exact;  // nothing to reset
    c.step = c.meta;
    return remakeClip(c.meta);
}

Outcome Playback::offsetClip(Point offset) {
    if (!furtherKinds_) {
        state().clipped = true;
        return Outcome::passedOver;
    }
    const ClipScope c = state().clip;
    // Without a clip region (none, or only the meta region) there is nothing to move.
    if (c.step == c.meta) return Outcome::exact;
    // The platform scales the offset by the page mapping alone: neither the world transform
    // nor the playback's own scaling of the picture moves it further.
    const Point d = state().page.pageToDevice().applyLinear(offset);
    const double dx = std::floor(d.x + 0.5), dy = std::floor(d.y + 0.5);
    if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 1e9 || std::fabs(dy) > 1e9) {
        return Outcome::exact;
    }
    if (dx == 0 && dy == 0) return Outcome::exact;
    ClipStep step{};
    step.operation = ClipStep::kMove;
    step.parent = c.step;
    step.stop = c.meta;
    step.dx = static_cast<float>(dx);
    step.dy = static_cast<float>(-dy);  // the drawing's y points up
    const Outcome added = clipStep(step, nullptr, nullptr);
    if (added != Outcome::exact) return added;
    return remakeClip(state().clip.step);
}

Outcome Playback::setMetaRegion() {
    if (!furtherKinds_) {
        state().clipped = true;
        return Outcome::passedOver;
    }
    // The clip region joins the meta region and is reset; the effective clip stays.
    state().clip.meta = state().clip.step;
    return Outcome::exact;
}

Outcome Playback::selectClipPath(uint32_t mode) {
    if (inPath_) return Outcome::passedOver;  // the platform needs a finished path
    if (!furtherKinds_) {
        path_.clear();
        widened_ = false;
        pathDropped_ = false;
        state().clipped = true;
        return Outcome::passedOver;
    }
    if (pathDropped_) {
        path_.clear();
        pathDropped_ = false;
        widened_ = false;
        state().clipped = true;
        return Outcome::overBudget;
    }
    // The path's figures of at least one segment, in drawing coordinates.
    BlockArray<VecPoint> points;
    BlockArray<uint8_t> types;
    const uint32_t n = path_.size();
    if (!points.reserve(n) || !types.reserve(n)) return Outcome::noMemory;
    const Point* p = path_.points();
    const uint8_t* t = path_.types();
    for (uint32_t i = 0; i < n;) {
        uint32_t end = i + 1;
        while (end < n && (t[end] & ~kPointClose) != kPointMove) ++end;
        if (end - i >= 2) {
            for (uint32_t k = i; k < end; ++k) {
                points.push(Painter::drawingPoint(p[k]));
                uint8_t type = t[k];
                if (k == i) type = VEC_PT_MOVETO;
                types.push(type);
            }
        }
        i = end;
    }
    const bool widened = widened_;
    path_.clear();
    widened_ = false;
    const bool wasEmpty = points.size() == 0;
    if (wasEmpty && n == 0) return Outcome::exact;  // no path: the platform refuses the call
    const Outcome r =
        combineClip(mode, points.data(), types.data(), points.size(),
                    state().polyFillMode == kWinding ? VEC_FILL_WINDING : VEC_FILL_ALTERNATE);
    // A widened path's region is its stroke's outline, which the path only stands for.
    if (widened && r == Outcome::exact) {
        state().clipped = true;
        return Outcome::approximated;
    }
    return r;
}

uint32_t Playback::keepRegion(const double* boxes, uint32_t count, bool* noMemory) {
    return clipSteps_.keepRegion(boxes, count, noMemory);
}

Outcome Playback::selectRegion(uint32_t region) {
    uint32_t count = 0;
    const double* boxes = clipSteps_.region(region, &count);
    if (boxes == nullptr) {
        // A region that was not kept (malformed, or past the budget): the clip is not known.
        state().clipped = true;
        return Outcome::passedOver;
    }
    return clipRegion(kRegionCopy, boxes, count);
}

void Playback::clipLevelSaved() {
    if (furtherKinds_) state().clip.saved = false;
}

Outcome Playback::clipLevelsRestored() {
    // The drawing's saves made above the state restored are restored with it.
    while (furtherKinds_ && clipSaves_.open() > 0 &&
           static_cast<uint32_t>(clipSaves_.open()) > state().clip.openSaves) {
        if (!builder_.addClip(VEC_CLIP_RESTORE, nullptr, nullptr, 0, 0)) return Outcome::noMemory;
        clipSaves_.added(VEC_CLIP_RESTORE);
    }
    return Outcome::exact;
}

}  // namespace vec::playback
