// playback_pattern.cpp: fills with a pattern brush (see playback.h). The drawing's brushes
// have no room for pixels, so such a fill becomes an image over the box of its outlines, one
// pixel of it for each pixel of the playback's device: the pattern tiled from the device's
// origin, as the platform aligns it, where the fill rule covers a pixel's centre, and
// transparent elsewhere. The image is charged to the reader's budget; a fill past it, or whose
// coverage would cost more than kMostCoverageWork, is drawn as before, in the mean colour.
#include <algorithm>
#include <cmath>

#include "metafile/block_array.h"
#include "metafile/painting/import_builder.h"
#include "metafile/playback/playback.h"

namespace vec::playback {
namespace {

constexpr double kFlatness = 0.25;
// Edges by rows that one fill's coverage may visit.
constexpr uint64_t kMostCoverageWork = uint64_t{1} << 24;
// A box larger than this on a side is no fill the view shows in full.
constexpr double kLargestSide = 1 << 15;

struct Crossing {
    double x;
    int32_t direction;
};

struct Edge {
    Point a, b;
};

// The closed edges of flattened figures: each figure from its move back to it.
bool edgesOf(const Figures& flat, BlockArray<Edge>* edges) {
    const Point* p = flat.points();
    const uint8_t* t = flat.types();
    uint32_t start = 0;
    for (uint32_t i = 0; i < flat.size(); ++i) {
        const bool last = i + 1 == flat.size() || (t[i + 1] & ~kPointClose) == kPointMove;
        if (i > start && !edges->push(Edge{p[i - 1], p[i]})) return false;
        if (last) {
            if (i > start && !edges->push(Edge{p[i], p[start]})) return false;
            start = i + 1;
        }
    }
    return true;
}

// A monochrome bitmap's bits as they are: its colours are the device context's.
struct MonoBits {
    Bytes bits;
    int64_t width = 0, height = 0, stride = 0;
    bool topDown = false;

    bool read(const Bytes& info, const Bytes& data) {
        if (info.u32(0) < 40 || !info.holds(0, 40) || info.u16(14) != 1 || info.u32(16) != 0) {
            return false;
        }
        width = info.s32(4);
        const int64_t h = info.s32(8);
        topDown = h < 0;
        height = h < 0 ? -h : h;
        stride = (width + 31) / 32 * 4;
        bits = data;
        return width > 0 && height > 0 && data.holds(0, uint64_t(stride) * uint64_t(height));
    }
    // Row y from the top.
    bool bit(int64_t x, int64_t y) const {
        const int64_t row = topDown ? y : height - 1 - y;
        return (bits.u8(uint64_t(row * stride + x / 8)) >> (7 - x % 8) & 1) != 0;
    }
};

}  // namespace

bool Playback::drawsPattern(const Brush& brush) const {
    return furtherKinds_ && brush.pattern.info != nullptr && brush.style != kBrushNull;
}

std::optional<Outcome> Playback::patternFill(const Figures& figures, const Brush& brush,
                                             bool winding) {
    if (!drawsPattern(brush) || figures.empty()) return std::nullopt;
    Figures flat;
    if (!flat.append(figures) || !flat.flatten(kFlatness)) return Outcome::noMemory;
    BlockArray<Edge> edges;
    if (!edgesOf(flat, &edges)) return Outcome::noMemory;
    Point low = flat.points()[0], high = low;
    for (uint32_t i = 0; i < flat.size(); ++i) {
        const Point q = flat.points()[i];
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
        low = Point{std::min(low.x, q.x), std::min(low.y, q.y)};
        high = Point{std::max(high.x, q.x), std::max(high.y, q.y)};
    }
    if (high.x - low.x > kLargestSide || high.y - low.y > kLargestSide) return std::nullopt;
    const int64_t x0 = static_cast<int64_t>(std::floor(low.x));
    const int64_t y0 = static_cast<int64_t>(std::floor(low.y));
    const int64_t width = static_cast<int64_t>(std::ceil(high.x)) - x0;
    const int64_t height = static_cast<int64_t>(std::ceil(high.y)) - y0;
    if (width <= 0 || height <= 0) return Outcome::exact;  // covers no pixel's centre
    if (uint64_t(edges.size()) * uint64_t(height) > kMostCoverageWork) return std::nullopt;

    // The pattern, held for this fill only; a monochrome one is read by its bits.
    DibImage tile;
    const Bytes info(brush.pattern.info, brush.pattern.infoLength);
    const Bytes bits(brush.pattern.bits, brush.pattern.bitsLength);
    MonoBits mono;
    uint64_t tileCost = 0;
    int64_t tileWidth, tileHeight;
    if (brush.pattern.monochrome) {
        if (!mono.read(info, bits)) return std::nullopt;
        tileWidth = mono.width;
        tileHeight = mono.height;
    } else {
        const uint64_t held = budget_.held();
        const DibStatus decoded = decodeDib(
            info, bits, brush.pattern.usage == 1 ? DibUsage::paletteIndices : DibUsage::rgbColors,
            tile, &budget_);
        tileCost = budget_.held() - held;
        if (decoded == DibStatus::noMemory) return Outcome::noMemory;
        if (decoded != DibStatus::decoded) return std::nullopt;
        tileWidth = tile.width();
        tileHeight = tile.height();
    }
    const uint64_t count = uint64_t(width) * uint64_t(height);
    const bool room = budget_.take(4 * count);
    budget_.giveBack(tileCost);
    if (!room) return std::nullopt;

    BlockArray<uint32_t> pixels;
    if (!pixels.resize(static_cast<uint32_t>(count))) return Outcome::noMemory;
    std::fill(pixels.data(), pixels.data() + count, 0u);
    const DcState& s = state();
    auto opaque = [](uint32_t colorRef) {
        return 0xFF000000u | (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) |
               (colorRef >> 16 & 0xFF);
    };
    const uint32_t zeroColor = opaque(s.textColor), oneColor = opaque(s.backgroundColor);
    BlockArray<Crossing> crossings;
    for (int64_t row = 0; row < height; ++row) {
        const double y = y0 + row + 0.5;
        crossings.clear();
        for (uint32_t e = 0; e < edges.size(); ++e) {
            const Edge& edge = edges.data()[e];
            if ((edge.a.y <= y) == (edge.b.y <= y)) continue;
            const double x =
                edge.a.x + (y - edge.a.y) / (edge.b.y - edge.a.y) * (edge.b.x - edge.a.x);
            if (!crossings.push(Crossing{x, edge.b.y > edge.a.y ? 1 : -1})) {
                return Outcome::noMemory;
            }
        }
        std::sort(crossings.data(), crossings.data() + crossings.size(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        const int64_t py = ((y0 + row) % tileHeight + tileHeight) % tileHeight;
        int32_t inside = 0;
        for (uint32_t c = 0; c < crossings.size(); ++c) {
            inside += winding ? crossings.data()[c].direction : 1;
            const bool covered = winding ? inside != 0 : (inside & 1) != 0;
            if (!covered || c + 1 >= crossings.size()) continue;
            // Pixels whose centres lie between this crossing and the next.
            const int64_t from = std::max<int64_t>(
                0, static_cast<int64_t>(std::ceil(crossings.data()[c].x - 0.5)) - x0);
            const int64_t to = std::min<int64_t>(
                width, static_cast<int64_t>(std::ceil(crossings.data()[c + 1].x - 0.5)) - x0);
            uint32_t* line = pixels.data() + row * width;
            for (int64_t x = from; x < to; ++x) {
                const int64_t px = ((x0 + x) % tileWidth + tileWidth) % tileWidth;
                line[x] =
                    brush.pattern.monochrome
                        ? (mono.bit(px, py) ? oneColor : zeroColor)
                        : tile.at(static_cast<int32_t>(px), static_cast<int32_t>(py)) | 0xFF000000u;
            }
        }
    }

    ImageSpec image;
    image.pixels = pixels.data();
    image.width = image.sourceWidth = static_cast<int32_t>(width);
    image.height = image.sourceHeight = static_cast<int32_t>(height);
    // Opaque where the fill covers, transparent elsewhere.
    image.alpha = 0xFF | VEC_IMAGE_PIXEL_ALPHA;
    image.pixelAlpha = true;
    const Point corners[3] = {Point{double(x0), double(y0)}, Point{double(x0 + width), double(y0)},
                              Point{double(x0), double(y0 + height)}};
    if (!painter_.image(corners, image, nullptr)) return Outcome::noMemory;
    return outcome(false);
}

}  // namespace vec::playback
