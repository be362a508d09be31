// clip_masks.cpp: clip objects as Cairo's clip or an alpha mask (see clip_masks.h). Saves need
// nothing kept: the walk's list of steps is the clip, and it is folded anew at each change.
#include "cairo/clip_masks.h"

#include "cairo/path_drawing.h"
#include "model/drawing.h"

namespace vec::native {

// Every clip object passes through visit to the walk, and when the walk reports a combined or
// restored clip, apply rebuilds the whole clip from the walk's steps. The result ends up either as
// the clip of pass_.cr or as pass_.clipMask, and apply clears both before it sets either. A
// failure sets pass_.outOfMemory and makes visit return false. The mask is owned here: it is
// destroyed with this object, and the pointer is nulled so that the pass keeps no dangling one.
ClipMasks::~ClipMasks() {
    if (pass_.clipMask != nullptr) cairo_pattern_destroy(pass_.clipMask);
    pass_.clipMask = nullptr;
}

bool ClipMasks::outlinePath(const ClipStep& step, cairo_fill_rule_t* rule) {
    cairo_new_path(pass_.cr);
    const VecObject* object = vecObjectAt(pass_.view.handle, step.object);
    if (object == nullptr || object->type != VEC_CLIP) return true;
    const auto& clip = *reinterpret_cast<const VecClipObject*>(object);
    *rule = clip.fillRule == VEC_FILL_WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
    Outline outline;
    const OutlineResult result =
        traceOutline(pass_, clip.vertexIndices, clip.pointCount, &outline, nullptr);
    if (result == OutlineResult::noMemory) return false;
    // The path is still empty from cairo_new_path, so the step is folded as an outline enclosing
    // nothing: a set or an intersection then hides everything, while a union changes nothing.
    if (result == OutlineResult::unusable) return true;
    if (!outline.toCairo(pass_.cr, true)) return false;
    return true;
}

bool ClipMasks::apply() {
    cairo_t* cr = pass_.cr;
    cairo_reset_clip(cr);
    if (pass_.clipMask != nullptr) cairo_pattern_destroy(pass_.clipMask);
    pass_.clipMask = nullptr;
    if (walk_.unclipped()) return true;
    // Only intersections after the fold's start: Cairo's clip does it.
    bool simple = true;
    const ClipStep* start = nullptr;
    for (const ClipStep& step : walk_) {
        // A set or reset discards whatever came before it, so an earlier union no longer forces a
        // mask: union, set, intersect is simple and starts at the set.
        if (step.operation == VEC_CLIP_RESET || step.operation == VEC_CLIP_SET) {
            start = &step;
            simple = true;
        } else if (step.operation != VEC_CLIP_INTERSECT && step.operation != VEC_CLIP_SAVE) {
            simple = false;
        }
    }
    cairo_fill_rule_t rule = CAIRO_FILL_RULE_EVEN_ODD;
    if (simple) {
        for (const ClipStep* step = start != nullptr ? start : walk_.begin(); step != walk_.end();
             ++step) {
            if (step->operation != VEC_CLIP_SET && step->operation != VEC_CLIP_INTERSECT) continue;
            if (!outlinePath(*step, &rule)) return false;
            cairo_set_fill_rule(cr, rule);
            // cairo_clip intersects with the clip in force and consumes the path. Starting from
            // the reset clip, the first outline therefore becomes the clip itself and each later
            // one narrows it.
            cairo_clip(cr);
        }
        return true;
    }
    cairo_save(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_paint(cr);  // unclipped: everything shows
    bool ok = true;
    for (const ClipStep& step : walk_) {
        switch (step.operation) {
            case VEC_CLIP_RESET:
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                cairo_paint(cr);
                continue;
            case VEC_CLIP_SET:
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_paint(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                break;
            case VEC_CLIP_INTERSECT:
                // DEST_IN is not bounded by the path in Cairo: the fill also clears the alpha
                // outside the outline, which is what makes it an intersection.
                cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
                break;
            case VEC_CLIP_UNION:
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                break;
            case VEC_CLIP_XOR:
                cairo_set_operator(cr, CAIRO_OPERATOR_XOR);
                break;
            case VEC_CLIP_EXCLUDE:
                cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
                break;
            default:
                continue;  // a save's marker
        }
        if (!outlinePath(step, &rule)) {
            // This leaves the loop and not the function, because the pushed group must still be
            // popped and the saved state restored.
            ok = false;
            break;
        }
        cairo_set_fill_rule(cr, rule);
        cairo_fill(cr);
    }
    pass_.clipMask = cairo_pop_group(cr);
    cairo_restore(cr);
    return ok && cairo_pattern_status(pass_.clipMask) == CAIRO_STATUS_SUCCESS;
}

bool ClipMasks::visit(int32_t index, const VecObject& object) {
    if (object.type != VEC_CLIP) return true;
    switch (walk_.visit(index, object)) {
        case ClipChange::combined:
        case ClipChange::restored:
            if (!apply()) {
                pass_.outOfMemory = true;
                return false;
            }
            return true;
        case ClipChange::failed:
            pass_.outOfMemory = true;
            return false;
        default:
            return true;  // a save, an ignored restore or an unknown operation
    }
}

}  // namespace vec::native
