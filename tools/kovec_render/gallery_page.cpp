// gallery_page.cpp: the gallery page as text. Each row carries its name, format and score as
// data attributes, which the page's script sorts and filters by; a file without a score (the
// platform plays no picture of it) has an empty score and sorts last either way.
#include "kovec_render/gallery_page.h"

#include <cctype>
#include <cstdio>

#include "common/fidelity_score.h"
#include "common/record_names.h"
#include "kovec.h"
#include "kovec_render/svg_writer.h"

namespace {

// Names, reasons and other text from outside go through here before they enter the markup, so that
// a `<` or a quote in them cannot end a tag or an attribute.
std::string escaped(const std::string& text) {
    return markupText(text.c_str());
}

// The format must take exactly one double. Text beyond 63 characters is cut by snprintf, not
// written past the buffer.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Both forms are passed in whole because adding an s does not fit every word, as with vertex and
// vertices. Only 1 takes the singular, so 0 gives `0 files`.
std::string plural(int32_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// 1023 gives `1023 bytes` and 1536 gives `1.5 KB`.
std::string sizeText(size_t bytes) {
    return bytes < 1024 ? std::to_string(bytes) + " bytes"
                        : formatted("%.1f KB", static_cast<double>(bytes) / 1024.0);
}

// A refused file has no counts to show, so it gets a dash, which keeps it apart from a drawing
// that was imported but holds nothing.
std::string objectsCell(const GalleryRow& row) {
    if (!row.imported) return "&mdash;";
    std::string parts;
    // The type constants serve as indexes into `byType`, so the loop needs them to be consecutive
    // from VEC_LINE to VEC_SPLINE. A type added outside that range would not be listed by name.
    for (int type = VEC_LINE; type <= VEC_SPLINE; ++type) {
        if (row.objects.byType[type] == 0) continue;
        const std::string name = typeName(type);
        parts += (parts.empty() ? "" : ", ") + plural(row.objects.byType[type], name, name + "s");
    }
    if (row.objects.other != 0)
        parts += (parts.empty() ? "" : ", ") + std::to_string(row.objects.other) + " other";
    // The total stands first in bold, then the list by type, then the vertices. When no type was
    // counted, the middle line drops out together with its break.
    return "<b>" + plural(row.objects.total(), "object", "objects") + "</b>" +
           (parts.empty() ? "" : "<br>" + parts) + "<br>" +
           plural(row.vertices, "vertex", "vertices");
}

std::string passedOverCell(const GalleryRow& row) {
    if (!row.imported) return "&mdash;";
    const DrawingImport& o = row.outcome;
    // This returns before the malformed count is looked at, so that count appears only beside
    // records that were passed over.
    if (o.passedOver == 0) return "nothing of " + plural(o.records, "record", "records");
    std::string text = "<b>" + std::to_string(o.passedOver) + " of " +
                       plural(o.records, "record", "records") + "</b>";
    if (o.malformed > 0) text += ", " + std::to_string(o.malformed) + " malformed";
    text += "<ul>";
    for (const PassedOverCount& type : o.passedOverTypes) {
        // The same record number means different things in the two formats, so the name is looked
        // up with the format of this file.
        text += "<li><code>" + escaped(recordName(o.enhanced, type.type)) + "</code> &times; " +
                std::to_string(type.count) + "</li>";
    }
    return text + "</ul>";
}

// `link` and `thumbnail` go into the attributes as they are, so they must arrive ready for that,
// as linkTo or a data URI gives them. The two texts are escaped here.
std::string image(const std::string& link, const std::string& thumbnail, const std::string& alt,
                  const std::string& missing) {
    if (link.empty()) return "<span class=\"quiet\">" + escaped(missing) + "</span>";
    // The click opens the full picture in a new tab. Without a thumbnail the linked file itself is
    // shown at 200 x 200, and lazy loading puts off fetching pictures far down a long page.
    return "<a href=\"" + link + "\" target=\"_blank\"><img src=\"" +
           (thumbnail.empty() ? link : thumbnail) + "\" alt=\"" + escaped(alt) +
           "\" width=\"200\" height=\"200\" loading=\"lazy\"></a>";
}

// `type` becomes the class name, so it has to be one that the style sheet below defines.
std::string scoreSpan(const char* type, double score) {
    // The score, from 0 to 1, is spread over a third of the colour circle: 0 gives hue 0 (red),
    // 0.5 gives 60 (yellow) and 1 gives 120 (green). The added 0.5 rounds to the nearest degree.
    const int hue = static_cast<int>(score * 120 + 0.5);
    return std::string("<span class=\"") + type + "\" style=\"background: hsl(" +
           std::to_string(hue) + ", 70%, 80%)\">" + formatted("%.2f", score) + "</span>";
}

// The score at the gallery's size, and below it the score at the zoomed size.
std::string scoreCell(const GalleryRow& row, int32_t zoom) {
    // Only a file the platform did not play lacks a score. One that was played but refused by the
    // library has a score of 0 from the gallery's run, and shows it.
    if (!row.played) return "<span class=\"quiet\">no reference</span>";
    return scoreSpan("score", row.score) + "<br><span class=\"quiet\">&times;" +
           std::to_string(zoom) + ":</span> " + scoreSpan("zoomed-score", row.zoomedScore);
}

// librsvg's picture of the SVG, or why there is none and how to make it.
std::string rsvgCell(const GalleryRow& row) {
    // Three cases: no SVG at all, an SVG with librsvg's picture, and an SVG without it. Only the
    // last one shows the reason and the command.
    if (row.svgLink.empty()) return "<span class=\"quiet\">no drawing</span>";
    if (!row.rsvgLink.empty())
        return image(row.rsvgLink, "", row.name + " as librsvg shows the SVG", "");
    // The path in the command is escaped for the markup but not percent-encoded, since it names a
    // file for a command line and is not a link.
    return "<span class=\"quiet\">" + escaped(row.rsvgMissing) +
           "; <code>rsvg-convert -b white -o picture.png " + escaped("files/" + row.name + ".svg") +
           "</code> makes the picture</span>";
}

// The cells have to follow the order of the headings in galleryPage and depend on `platform` in
// the same places; a cell added to one side alone shifts the columns after it.
std::string rowHtml(const GalleryRow& row, int32_t zoom, bool platform) {
    const std::string times = " at " + std::to_string(zoom) + " times the size, its centre";
    // These three words are also the option values of the page's format list, which the script
    // compares with them. `enhanced` counts only once the file is known to be a metafile.
    const char* format = !row.metafile ? "none" : row.enhanced ? "emf" : "wmf";
    const char* kind = !row.metafile  ? "not a metafile"
                       : row.enhanced ? "enhanced metafile"
                                      : "Windows metafile";
    const std::string status =
        row.imported ? "imported"
                     : "<span class=\"refused\">refused: " + escaped(row.refusal) + "</span>";
    // The score is stored with four decimals though the cell shows two, so 0.9141 and 0.9138 still
    // sort apart while both read 0.91. A file that was not played gets an empty value, which the
    // script reads as null.
    std::string html = "<tr data-name=\"" + escaped(row.name) + "\" data-format=\"" + format +
                       "\" data-score=\"" + (row.played ? formatted("%.4f", row.score) : "") +
                       "\">\n";
    html += "<td class=\"file\"><b>" + escaped(row.name) + "</b><br>" + kind + ", " +
            sizeText(row.bytes) + "<br>" + status + "</td>\n";
    // Without the platform three cells drop out of the row: its picture here, its enlarged centre
    // further on, and the score.
    if (platform) {
        html +=
            "<td>" +
            image(row.referenceLink, row.referenceThumbnail, row.name + " as the platform plays it",
                  "the platform plays no picture of it") +
            "</td>\n";
    }
    html += "<td>" +
            image(row.renderingLink, row.renderingThumbnail, row.name + " as kovec renders it",
                  "no drawing") +
            "</td>\n";
    // No thumbnail is passed, so the browser draws the SVG itself and the cell shows how the
    // browser renders it.
    html += "<td>" + image(row.svgLink, "", row.name + " as SVG", "no drawing") + "</td>\n";
    html += "<td>" + rsvgCell(row) + "</td>\n";
    if (platform) {
        html += "<td>" +
                image(row.zoomedReferenceLink, row.zoomedReferenceThumbnail,
                      row.name + " as the platform plays it" + times,
                      "the platform plays no picture of it") +
                "</td>\n";
    }
    html += "<td>" +
            image(row.zoomedRenderingLink, row.zoomedRenderingThumbnail,
                  row.name + " as kovec renders it" + times, "no drawing") +
            "</td>\n";
    if (platform) html += "<td class=\"score-cell\">" + scoreCell(row, zoom) + "</td>\n";
    html += "<td>" + objectsCell(row) + "</td>\n";
    html += "<td>" + passedOverCell(row) + "</td>\n</tr>\n";
    return html;
}

// The figures of one format: files, how many the platform played, and the scores' median and
// share at 0.9 or more over those (without the platform, the files alone).
std::string figuresRow(const char* label, const std::vector<GalleryRow>& rows, bool enhanced,
                       bool platform) {
    int32_t files = 0;
    std::vector<double> scores;
    for (const GalleryRow& row : rows) {
        // A file that is not a metafile is counted under neither format, so the two rows can add
        // up to less than the number of files at the top of the page.
        if (!row.metafile || row.enhanced != enhanced) continue;
        ++files;
        // Played files that the library refused go in with their score of 0 and pull the median
        // and the share down. Files without a reference are left out.
        if (row.played) scores.push_back(row.score);
    }
    // The last cell is left open on purpose: both returns below close it, one ending the row there
    // and the other going on with the scores.
    const std::string head = std::string("<tr><th>") + label + "</th><td>" + std::to_string(files);
    if (!platform) return head + "</td></tr>\n";
    const fidelity::Summary summary = fidelity::summarize(scores);
    // With nothing played there is no median or share, so dashes stand in their place. The share
    // is a fraction: 0.75 is shown as `75 %`.
    return head + "</td><td>" + std::to_string(summary.count) + "</td><td>" +
           (summary.count > 0 ? formatted("%.2f", summary.median) : "&mdash;") + "</td><td>" +
           (summary.count > 0 ? formatted("%.0f %%", 100 * summary.shareGood) : "&mdash;") +
           "</td></tr>\n";
}

// In a raw string the backslashes reach the browser untouched, which the CSS escapes for the two
// sort arrows need. The arrows follow the aria-sort attribute that the script sets, and the class
// names are those the cell functions above write.
const char* const kStyle = R"(
body { font: 14px/1.4 sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.6em; margin: 0 0 0.3em; }
.facts, .note { margin: 0.3em 0; }
.note { background: #fff4d6; padding: 0.4em 0.6em; border-left: 4px solid #e0a800; }
table { border-collapse: collapse; }
table.figures { margin: 0.8em 0; }
table.figures th, table.figures td { padding: 0.2em 0.8em; border-bottom: 1px solid #ddd; }
.controls { margin: 0.8em 0; display: flex; gap: 1.2em; align-items: center; }
#gallery th { position: sticky; top: 0; background: #f4f4f4; text-align: left; padding: 0.4em; }
#gallery td { padding: 0.4em; border-top: 1px solid #ddd; vertical-align: top; }
#gallery img { border: 1px solid #ccc; background: #fff; display: block; }
#gallery th button { font: inherit; font-weight: bold; border: 0; background: none; cursor: pointer;
  padding: 0; }
#gallery th[aria-sort=ascending] button::after { content: " \25B2"; }
#gallery th[aria-sort=descending] button::after { content: " \25BC"; }
td.file { max-width: 16em; word-break: break-all; }
.score { font-size: 1.3em; font-weight: bold; padding: 0.1em 0.4em; border-radius: 4px; }
.zoomed-score { font-weight: bold; padding: 0.1em 0.3em; border-radius: 4px; }
.refused { color: #a00; }
.quiet { color: #888; }
ul { margin: 0.2em 0; padding-left: 1.2em; }
)";

// `rows` keeps the whole list, hidden rows too, so sorting and filtering do not disturb each
// other. Clicking the current column turns the order round, and another column starts ascending.
// In compare, rows without a score are placed before the sign is applied, which keeps them last
// both ways, and equal scores fall back to the name. Appending a row that is already in the table
// moves it. The order starts as ascending by name without sorting, so the rows must arrive that
// way. The last call to filter fills in the count.
const char* const kScript = R"(
(function () {
  var body = document.querySelector('#gallery tbody');
  var rows = Array.prototype.slice.call(body.rows);
  var order = { key: 'name', ascending: true };
  function score(row) { return row.dataset.score === '' ? null : parseFloat(row.dataset.score); }
  function byName(a, b) { return a.dataset.name < b.dataset.name ? -1 : a.dataset.name > b.dataset.name ? 1 : 0; }
  function compare(a, b) {
    var sign = order.ascending ? 1 : -1;
    if (order.key === 'name') return sign * byName(a, b);
    var x = score(a), y = score(b);
    if (x === null || y === null) return x === y ? byName(a, b) : x === null ? 1 : -1;
    return x !== y ? sign * (x - y) : byName(a, b);
  }
  function sort(key) {
    order.ascending = order.key === key ? !order.ascending : true;
    order.key = key;
    rows.sort(compare);
    rows.forEach(function (row) { body.appendChild(row); });
    document.querySelectorAll('#gallery th[data-sort]').forEach(function (th) {
      th.setAttribute('aria-sort', th.dataset.sort !== key ? 'none'
                      : order.ascending ? 'ascending' : 'descending');
    });
  }
  function filter() {
    var format = document.getElementById('format').value, shown = 0;
    rows.forEach(function (row) {
      row.hidden = format !== 'all' && row.dataset.format !== format;
      if (!row.hidden) shown++;
    });
    document.getElementById('shown').textContent = shown + ' of ' + rows.length + ' shown';
  }
  document.querySelectorAll('#gallery th[data-sort] button').forEach(function (button) {
    button.addEventListener('click', function () { sort(button.parentNode.dataset.sort); });
  });
  document.getElementById('format').addEventListener('change', filter);
  filter();
})();
)";

}  // namespace

// Percent-encodes a relative file name for use in a link. The slash is kept so that folders stay
// folders: `a b/c#1.wmf` becomes `a%20b/c%231.wmf`, where a bare `#` would have started a
// fragment.
std::string linkTo(const std::string& name) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string link;
    // The unsigned type keeps std::isalnum defined for bytes above 127 and keeps the shift below
    // within the 16 digits.
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            link += static_cast<char>(c);
        } else {
            link += '%';
            // The high four bits give the first digit and the low four the second: a space, 0x20,
            // gives `2` and then `0`.
            link += kHex[c >> 4];
            link += kHex[c & 15];
        }
    }
    return link;
}

// Builds the whole page in memory, with style and script inline. `facts.platform` chooses between
// two layouts, and it has to be asked for the introduction, the figures, the headings and the rows
// alike so that they agree.
std::string galleryPage(const GalleryFacts& facts, const std::vector<GalleryRow>& rows) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>kovec gallery: " + escaped(facts.folder) + "</title>\n";
    html += std::string("<style>") + kStyle + "</style>\n</head>\n<body>\n<header>\n";
    html += "<h1>kovec gallery</h1>\n";
    const std::string count = plural(static_cast<int32_t>(rows.size()), "file", "files");
    const std::string size =
        std::to_string(facts.imageSize) + " &times; " + std::to_string(facts.imageSize) + " pixels";
    const std::string zoom = std::to_string(facts.zoom);
    if (facts.platform) {
        // KOVEC_VERSION is joined to the texts around it at compile time, so it must be a string
        // literal.
        html += "<p class=\"facts\">" + count + " of <code>" + escaped(facts.folder) +
                "</code>, each as the platform plays it, as kovec " KOVEC_VERSION
                " renders what <code>Ko_VecImportMetafile</code> imports of it, and as SVG (as the "
                "browser shows it, and as librsvg does), all fitted into " +
                size + "; then the centre of the platform's and of kovec's picture at " + zoom +
                " times that size. The score compares the rendering with the platform's, at both "
                "sizes: 1 is the same picture. Click a picture for its full size.</p>\n";
    } else {
        // Without the platform there is nothing to compare with: no reference and no score.
        html += "<p class=\"facts\">" + count + " of <code>" + escaped(facts.folder) +
                "</code>, each as kovec " KOVEC_VERSION
                " draws what <code>Ko_VecImportMetafile</code> imports of it with its native "
                "renderer, and as SVG (as the browser shows it, and as librsvg does), all fitted "
                "into " +
                size + "; then the centre of kovec's picture at " + zoom +
                " times that size. Click a picture for its full size.</p>\n";
    }
    // The three headings for the platform match the cells figuresRow adds under the same
    // condition.
    html += "<table class=\"figures\">\n<tr><th></th><th>files</th>";
    if (facts.platform) html += "<th>played</th><th>median score</th><th>at 0.9 or more</th>";
    html += "</tr>\n";
    html += figuresRow("Windows metafiles", rows, false, facts.platform);
    html += figuresRow("Enhanced metafiles", rows, true, facts.platform);
    // The script finds the list by the id `format` and the counter by the id `shown`. The option
    // values must equal the data-format words of the rows; `all` is the one value that hides
    // nothing.
    html +=
        "</table>\n<div class=\"controls\">\n<label>Format <select id=\"format\">"
        "<option value=\"all\">all</option><option value=\"wmf\">Windows metafiles</option>"
        "<option value=\"emf\">enhanced metafiles</option>"
        "<option value=\"none\">not metafiles</option></select></label>\n"
        "<span id=\"shown\"></span>\n<span class=\"quiet\">Sort by clicking File" +
        std::string(facts.platform ? " or Score" : "") + ".</span>\n</div>\n</header>\n";
    // `data-sort` holds the key handed to the script's sort, which knows `name` and treats any
    // other key as the score. The column starts out marked ascending because the rows come sorted
    // by name.
    html +=
        "<table id=\"gallery\">\n<thead><tr>"
        "<th data-sort=\"name\" aria-sort=\"ascending\"><button>File</button></th>";
    if (facts.platform) html += "<th>Platform (reference)</th>";
    html += "<th>kovec</th><th>SVG</th><th>SVG in librsvg</th>";
    if (facts.platform) html += "<th>Platform &times;" + zoom + ", centre</th>";
    html += "<th>kovec &times;" + zoom + ", centre</th>";
    // Without this heading the page has no button for the score, so the script, which attaches
    // itself to the buttons it finds, offers sorting by name alone.
    if (facts.platform)
        html += "<th data-sort=\"score\" aria-sort=\"none\"><button>Score</button></th>";
    html += "<th>Objects</th><th>Passed over</th></tr></thead>\n<tbody>\n";
    // The rows keep the order they are given in.
    for (const GalleryRow& row : rows) html += rowHtml(row, facts.zoom, facts.platform);
    html += "</tbody>\n</table>\n";
    // The script stands after the table because it runs as soon as it is read and looks up the
    // rows, the list and the buttons at once.
    html += std::string("<script>") + kScript + "</script>\n</body>\n</html>\n";
    return html;
}
