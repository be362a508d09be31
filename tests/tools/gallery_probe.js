// The gallery test's probe, put at the end of a copy of the gallery's page: once the page has
// loaded, it checks the images, the scores, the sorting and the filtering as a reader uses them,
// and writes one line per check ("ok ..." or "fail ...") into the page for the test to read.
window.addEventListener('load', function () {
  var results = [];
  function check(ok, what) { results.push((ok ? 'ok ' : 'fail ') + what); }
  var body = document.querySelector('#gallery tbody');
  var all = Array.from(body.rows);
  function shown() { return Array.from(body.rows).filter(function (r) { return !r.hidden; }); }
  function names() { return shown().map(function (r) { return r.dataset.name; }); }
  function score(r) { return r.dataset.score === '' ? null : parseFloat(r.dataset.score); }
  function sorted(list, ascending) {
    for (var i = 1; i < list.length; i++) {
      if (ascending ? list[i - 1] > list[i] : list[i - 1] < list[i]) return false;
    }
    return true;
  }
  // Scores in order, and every row without one after them.
  function scoresSorted(ascending) {
    var scores = shown().map(score), firstNone = scores.indexOf(null);
    var given = firstNone < 0 ? scores : scores.slice(0, firstNone);
    return sorted(given, ascending) &&
           (firstNone < 0 || scores.slice(firstNone).every(function (s) { return s === null; }));
  }
  function click(key) { document.querySelector('#gallery th[data-sort=' + key + '] button').click(); }
  function choose(format) {
    var select = document.getElementById('format');
    select.value = format;
    select.dispatchEvent(new Event('change'));
  }

  var broken = Array.from(document.images).filter(function (i) { return !(i.complete && i.naturalWidth > 0); });
  check(document.images.length > 0 && broken.length === 0,
        'every thumbnail loads (' + document.images.length + ', broken: ' +
        broken.map(function (i) { return i.alt; }).join(', ') + ')');

  all.forEach(function (r) {
    var cell = r.querySelector('.score-cell');
    if (score(r) === null) {
      check(cell.textContent === 'no reference', 'no score for ' + r.dataset.name);
    } else {
      var shownScore = cell.querySelector('.score'), zoomed = cell.querySelector('.zoomed-score');
      check(shownScore !== null && shownScore.textContent === score(r).toFixed(2),
            'score ' + cell.textContent + ' for ' + r.dataset.name);
      check(zoomed !== null && /^[01]\.\d\d$/.test(zoomed.textContent),
            'score at three times the size for ' + r.dataset.name);
    }
  });

  // Every file the library draws is also shown zoomed (its centre, at the gallery's size) and as
  // librsvg shows its SVG; every file the platform plays, zoomed as the platform plays it.
  var columns = Array.from(document.querySelectorAll('#gallery thead th')).map(function (th) { return th.textContent; });
  function cellOf(r, heading) { return r.cells[columns.indexOf(heading)]; }
  ['SVG in librsvg', 'Platform \u00d73, centre', 'kovec \u00d73, centre'].forEach(function (heading) {
    check(columns.indexOf(heading) > 0, 'a column ' + heading);
  });
  all.forEach(function (r) {
    var drawn = cellOf(r, 'kovec').querySelector('img') !== null;
    var played = cellOf(r, 'Platform (reference)').querySelector('img') !== null;
    ['kovec \u00d73, centre', 'SVG in librsvg'].forEach(function (heading) {
      var image = cellOf(r, heading).querySelector('img');
      check(drawn === (image !== null) && (image === null || image.naturalWidth > 0),
            heading + (drawn ? ' shown for ' : ' not shown for ') + r.dataset.name);
    });
    var zoomedReference = cellOf(r, 'Platform \u00d73, centre').querySelector('img');
    check(played === (zoomedReference !== null),
          'the platform \u00d73 ' + (played ? 'shown for ' : 'not shown for ') + r.dataset.name);
  });
  check(all.filter(function (r) { return score(r) !== null; }).length >= 3, 'scores to sort by');

  var byName = names();
  check(sorted(byName, true), 'rows start in name order');
  click('score');
  check(scoresSorted(true), 'score ascending: ' + shown().map(score).join(' '));
  check(names().join('|') !== byName.join('|'), 'sorting by score changes the order');
  click('score');
  check(scoresSorted(false), 'score descending: ' + shown().map(score).join(' '));
  click('name');
  check(names().join('|') === byName.join('|'), 'name ascending again');
  click('name');
  check(names().join('|') === byName.slice().reverse().join('|'), 'name descending');

  ['emf', 'wmf', 'none', 'all'].forEach(function (format) {
    choose(format);
    var expected = all.filter(function (r) { return format === 'all' || r.dataset.format === format; });
    var rows = shown();
    check(rows.length === expected.length && rows.length > 0 &&
          rows.every(function (r) { return expected.indexOf(r) >= 0; }),
          'filter ' + format + ' shows ' + rows.length + ' of ' + expected.length);
    check(document.getElementById('shown').textContent === rows.length + ' of ' + all.length + ' shown',
          'filter ' + format + ' says ' + document.getElementById('shown').textContent);
  });

  var note = document.getElementById('no-report') !== null;
  var imported = all.filter(function (r) { return r.querySelector('td:last-child').textContent !== '\u2014'; });
  check(imported.length > 0 && imported.every(function (r) {
    var text = r.querySelector('td:last-child').textContent;
    return note ? text === 'not reported' : /record/.test(text);
  }), 'what the import passed over ' + (note ? 'is said to be unreported' : 'is listed'));

  // Every thumbnail opens its full image, and every full image loads.
  var links = Array.from(document.querySelectorAll('#gallery a[href]'));
  check(links.every(function (a) { return a.querySelector('img') !== null; }), 'thumbnails are links');
  Promise.all(links.map(function (a) {
    return new Promise(function (resolve) {
      var image = new Image();
      image.onload = function () { resolve(image.naturalWidth > 0 ? null : a.getAttribute('href')); };
      image.onerror = function () { resolve(a.getAttribute('href')); };
      image.src = a.href;
    });
  })).then(function (failed) {
    failed = failed.filter(function (f) { return f !== null; });
    check(links.length > 0 && failed.length === 0,
          'every full image loads (' + links.length + ', failed: ' + failed.join(', ') + ')');
    var pre = document.createElement('pre');
    pre.id = 'probe';
    pre.textContent = results.join('\n') + '\nprobe done\n';
    document.body.appendChild(pre);
  });
});
