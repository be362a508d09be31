// clip_state.cpp: clip objects as the device context's clip region (see clip_state.h). Every
// region is kept inside the viewport, which the region codes leave so (each distributes over
// the intersection with it), so that the unclipped state is the viewport itself and a union or
// exclusion never reaches past it.
#include "render/clip_state.h"

#include "kernel/kernel.h"
#include "render/device_points.h"
#include "render/path_outline.h"

namespace vec {
namespace {

HRGN copyOf(HRGN region) {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (copy != nullptr && CombineRgn(copy, region, nullptr, RGN_COPY) == ERROR) {
        DeleteObject(copy);
        return nullptr;
    }
    return copy;
}

}  // namespace

ClipState::~ClipState() {
    if (current_ != nullptr) DeleteObject(current_);
    walk_.forEachOpenSave([](void* kept) {
        if (kept != nullptr) DeleteObject(static_cast<HRGN>(kept));
    });
}

HRGN ClipState::outlineRegion(const VecClipObject& clip) {
    HRGN region = nullptr;
    POINT* points = vecDevicePoints(pass_.view, clip.vertexIndices, clip.pointCount);
    if (points != nullptr) {
        if (pass_.scratch == nullptr) pass_.scratch = CreateCompatibleDC(nullptr);
        HDC scratch = pass_.scratch;
        const uint8_t* types = VEC_PATH_TYPES(clip.vertexIndices, clip.pointCount);
        if (scratch != nullptr && vecTraceOutline(scratch, points, types, clip.pointCount)) {
            SetPolyFillMode(scratch, clip.fillRule == VEC_FILL_WINDING ? WINDING : ALTERNATE);
            region = PathToRegion(scratch);
        }
        vecReleaseBlock(points);
    }
    // An outline the platform makes no region of (a missing vertex, a figure of no area)
    // encloses nothing.
    if (region == nullptr) return CreateRectRgn(0, 0, 0, 0);
    CombineRgn(region, region, viewport_, RGN_AND);
    return region;
}

bool ClipState::combine(const VecClipObject& clip) {
    if (clip.operation == VEC_CLIP_RESET) {
        if (current_ != nullptr) DeleteObject(current_);
        current_ = nullptr;
        return true;
    }
    HRGN outline = outlineRegion(clip);
    if (outline == nullptr) return false;
    if (clip.operation == VEC_CLIP_SET) {
        if (current_ != nullptr) DeleteObject(current_);
        current_ = outline;
        return true;
    }
    if (current_ == nullptr) current_ = copyOf(viewport_);
    if (current_ == nullptr) {
        DeleteObject(outline);
        return false;
    }
    // The clip operations from intersect to exclude are the region codes RGN_AND to RGN_DIFF.
    const bool combined = CombineRgn(current_, current_, outline, clip.operation) != ERROR;
    DeleteObject(outline);
    return combined;
}

void ClipState::select() {
    SelectClipRgn(pass_.dc, current_ != nullptr ? current_ : viewport_);
}

bool ClipState::visit(int32_t index, const VecObject& object) {
    if (object.type != VEC_CLIP || viewport_ == nullptr) return true;
    switch (walk_.visit(index, object)) {
        case ClipChange::combined:
            if (!combine(reinterpret_cast<const VecClipObject&>(object))) return false;
            select();
            return true;
        case ClipChange::saved: {
            HRGN kept = copyOf(current_ != nullptr ? current_ : viewport_);
            walk_.newestSave().kept = kept;
            return kept != nullptr;
        }
        case ClipChange::restored:
            if (current_ != nullptr) DeleteObject(current_);
            current_ = static_cast<HRGN>(walk_.closedSave().kept);
            if (current_ == nullptr) return false;
            select();
            return true;
        case ClipChange::failed:
            return false;
        default:
            return true;  // an ignored restore or an unknown operation
    }
}

}  // namespace vec
