"""Paper templates made from the measured label stock (discs.tsv and inserts.tsv).

Every row that fits one of the program's paper label kinds becomes one template, named so that a
user finds it by the maker and product code printed on the pack; rows that are the same sheet
(the same maker, or a product code they share, and the same geometry) become one template that
names all their codes. Rows that fit no kind are left out with the reason.

  papers_from_stock(stock_dir) -> (papers, left_out, faults)

papers: list of Paper (name, kind word, sheet, labels, sources); left_out: (id, brand, part,
reason) rows; faults: "file: reason" texts for rows that cannot be read.
"""
import csv
import os
import re

# Sheet sizes by the stock's paper word: the template's type word and the size in millimetres.
SHEETS = {'A4': ('A4', 210.0, 297.0), 'US-Letter': ('LETTER', 215.9, 279.4), 'Other': ('OTHER', None, None)}
SHEET_NAMES = {'A4': 'A4', 'US-Letter': 'Letter'}
MAX_LABELS = 20        # a paper template holds at most 20 labels
MAX_NAME = 200         # leaves 55 characters of the 259 of a path for the papers folder
# Printed sizes of the label kinds that take a rectangle (millimetres), and how far a sheet's
# label may differ from them on each side and still be offered for that kind.
COVER = (120.0, 120.0)
INLAY = (150.0, 120.0)
SIZE_SLACK = 5.0
# A jewel case's tray card: the back between the two spine folds.
INLAY_BACK_WIDTH = 138.0


class Label:
    def __init__(self, kind, shape, left, top, width, height, hole=0.0, cuts=(), folds=()):
        self.kind, self.shape = kind, shape
        self.left, self.top, self.width, self.height = left, top, width, height
        self.hole = hole            # diameter, centred in the outline; 0 for none
        self.cuts = list(cuts)      # (offset from the outline's left, remove word)
        self.folds = list(folds)    # offsets from the outline's left


class Paper:
    def __init__(self, name, kind, sheet, labels, sources, placement):
        self.name, self.kind, self.sheet, self.labels = name, kind, sheet, labels
        self.sources = sources      # stock ids of the rows this sheet stands for
        self.placement = placement  # how the labels follow from the first row (see sources.tsv)


def mm(value):
    """A length for a name: at most one decimal, none when whole."""
    text = '%.1f' % round(value + 1e-9, 1)
    return text[:-2] if text.endswith('.0') else text


def hundredths(value):
    return int(round(value * 100))


def read_rows(path, faults):
    with open(path, encoding='utf-8', newline='') as f:
        rows = list(csv.DictReader(f, delimiter='\t'))
    good = []
    for number, row in enumerate(rows, start=2):
        try:
            row['positions'] = [tuple(float(v) for v in p.split(',')) for p in row['positions_mm'].split(';')]
            if any(len(p) != 2 for p in row['positions']) or len(row['positions']) != int(row['labels']):
                raise ValueError('positions_mm does not hold %s positions' % row['labels'])
            for key in ('paper_w_mm', 'paper_h_mm'):
                row[key] = float(row[key])
            if row['paper'] not in SHEETS:
                raise ValueError('paper "%s" is none of %s' % (row['paper'], ', '.join(SHEETS)))
            good.append(row)
        except (KeyError, ValueError, TypeError) as e:
            faults.append('%s: line %d (%s): %s' % (path, number, row.get('id', '?'), e))
    return good


def split_codes(text):
    """The also_sold_as codes. Codes of several words share their last words ("MG5400 CD Tray
    MG6300 CD Tray"): the longest such shared ending that splits the list evenly groups them."""
    words = text.split()
    for tail in (3, 2, 1):
        size = tail + 1
        if len(words) >= 2 * size and len(words) % size == 0:
            groups = [words[i:i + size] for i in range(0, len(words), size)]
            if all(g[1:] == groups[0][1:] for g in groups) and not any(w[0].isdigit() for w in groups[0][1:]):
                return [' '.join(g) for g in groups]
    return words


def product(row):
    """The code printed on the pack: our own part suffixes in brackets name the sheet's part."""
    return re.sub(r'\s*\([^)]*\)$', '', row['part']).strip()


def code_list(main, others, separator=', '):
    """ "A (also B, C)", the suffix or trailing words that every code shares said once."""
    if not others:
        return main
    dash = re.match(r'^.*?(-[A-Za-z]+)$', main)
    if dash and all(o.endswith(dash.group(1)) for o in others):
        others = [o[:-len(dash.group(1))] for o in others]
    words = others[0].split()
    tail = ''
    if len(words) > 1 and all(o.split()[1:] == words[1:] for o in others):
        tail = ' ' + ' '.join(words[1:])
        others = [o.split()[0] for o in others]
    return '%s (also %s%s)' % (main, separator.join(others), tail)


def sheet_words(row, count):
    paper = SHEET_NAMES.get(row['paper'])
    return '%d per %s' % (count, paper) if paper else ''


def disc_paper(row, faults):
    """DISK or MINI_DISK labels of a disc sheet, or the reason it fits no kind."""
    cls = row['class']
    od, hole = float(row['outer_diameter_mm']), float(row['hole_diameter_mm'])
    box_w, box_h = float(row['box_w_mm']), float(row['box_h_mm'])
    labels = []
    if cls in ('cd-dvd-120', 'hub'):
        kind = 'DISK'
        for x, y in row['positions']:
            labels.append(Label(kind, 'ELLIPSE', x, y, od, od, hole))
        placement = 'disc'
    elif cls == 'mini-80':
        kind = 'MINI_DISK'
        for x, y in row['positions']:
            labels.append(Label(kind, 'ELLIPSE', x, y, od, od, hole))
        placement = 'disc'
    elif cls == 'mini-80-clipped':
        # A mini disc cut straight on two sides to business-card width: the disc is the label's
        # outline, the two cuts remove what lies beyond the card.
        kind = 'MINI_DISK'
        side = (od - box_w) / 2
        for x, y in row['positions']:
            labels.append(Label(kind, 'ELLIPSE', x - side, y - (od - box_h) / 2, od, od, hole,
                                cuts=[(side, 'LESS_THAN'), (side + box_w, 'MORE_THAN')]))
        placement = 'clipped-disc'
    else:
        return None, 'a %s label is no disc, mini disc or hub label' % cls
    if cls == 'hub':
        what = 'hub label %s mm' % mm(od)
    elif cls == 'mini-80-clipped':
        what = 'business card CD %s x %s mm' % (mm(box_w), mm(box_h))
    elif cls == 'mini-80':
        what = 'Mini CD %s mm' % mm(od)
    elif row['paper'] == 'Other':
        what = 'printable disc in its tray, %s mm' % mm(od)
    else:
        what = 'CD-DVD %s mm' % mm(od)
    parts = [what, sheet_words(row, len(labels)), '%s mm hole' % mm(hole)]
    return (kind, ', '.join(p for p in parts if p), labels, placement), None


def insert_paper(row):
    """Labels of a packaging sheet, or the reason it fits no kind."""
    kind_word = row['kind']
    w, h = float(row['label_w_mm']), float(row['label_h_mm'])
    near = lambda size: abs(w - size[0]) <= SIZE_SLACK and abs(h - size[1]) <= SIZE_SLACK
    rect = lambda kind, folds=(): [Label(kind, 'RECTANGLE', x, y, w, h, folds=folds) for x, y in row['positions']]
    count = len(row['positions'])
    if kind_word in ('inlay', 'inlay-front', 'inlay-back'):
        if near(INLAY):
            # The spine folds of a tray card, the back centred between them; a front has none.
            side = (w - INLAY_BACK_WIDTH) / 2
            folds = () if kind_word == 'inlay-front' else (side, w - side)
            return ('INLAY', 'inlay %s x %s mm, %s' % (mm(w), mm(h), sheet_words(row, count)),
                    rect('INLAY', folds), 'rectangle'), None
        if near(COVER):
            return ('COVER_OR_INSIDE', 'cover %s x %s mm, %s' % (mm(w), mm(h), sheet_words(row, count)),
                    rect('COVER_OR_INSIDE'), 'rectangle'), None
        return None, 'a %s x %s mm insert is neither a cover (120 x 120) nor an inlay (150 x 120)' % (mm(w), mm(h))
    if kind_word == 'booklet':
        if count == 1 and near((COVER[0], 2 * COVER[1])):
            # Folded across its middle: the upper page is the front cover, the lower the inside.
            x, y = row['positions'][0]
            labels = [Label('COVER_OR_INSIDE', 'RECTANGLE', x, y, w, h / 2),
                      Label('COVER_OR_INSIDE', 'RECTANGLE', x, y + h / 2, w, h / 2)]
            return ('COVER_OR_INSIDE', 'folded booklet, cover and inside %s x %s mm, 1 per %s'
                    % (mm(w), mm(h / 2), SHEET_NAMES.get(row['paper'], row['paper'])), labels, 'folded'), None
        return ('BOOKLET', 'booklet %s x %s mm, %s' % (mm(w), mm(h), sheet_words(row, count)),
                rect('BOOKLET'), 'rectangle'), None
    if kind_word == 'spine':
        return ('SPINE', 'spine %s x %s mm, %s' % (mm(w), mm(h), sheet_words(row, count)), rect('SPINE'),
                'rectangle'), None
    return None, 'a %s: no label kind of the program takes it' % kind_word


def geometry(row, labels):
    return (row['paper'], round(row['paper_w_mm'], 2), round(row['paper_h_mm'], 2),
            tuple((l.kind, l.shape, round(l.left, 2), round(l.top, 2), round(l.width, 2), round(l.height, 2),
                   round(l.hole, 2), tuple(l.cuts), tuple(round(f, 2) for f in l.folds)) for l in labels))


def natural(text):
    return [int(t) if t.isdigit() else t.lower() for t in re.split(r'(\d+)', text)]


def papers_from_stock(stock_dir):
    faults, left_out, made = [], [], []
    for file_name, build in (('discs.tsv', disc_paper), ('inserts.tsv', lambda row, _f: insert_paper(row))):
        path = os.path.join(stock_dir, file_name)
        if not os.path.exists(path):
            faults.append('%s: missing: the papers are made from it' % path)
            continue
        for row in read_rows(path, faults):
            if len(row['positions']) > MAX_LABELS:
                left_out.append((row['id'], row['brand'], row['part'], '%d labels: a paper template holds at most %d'
                                 % (len(row['positions']), MAX_LABELS)))
                continue
            try:
                result, reason = build(row, faults)
            except (KeyError, ValueError) as e:
                faults.append('%s: %s: %s' % (path, row['id'], e))
                continue
            if result is None:
                left_out.append((row['id'], row['brand'], row['part'], reason))
                continue
            kind, what, labels, placement = result
            sheet = SHEETS[row['paper']]
            if sheet[1] is not None and (abs(sheet[1] - row['paper_w_mm']) > 0.05 or abs(sheet[2] - row['paper_h_mm']) > 0.05):
                faults.append('%s: %s: a %s sheet is not %s x %s mm' % (path, row['id'], row['paper'], sheet[1], sheet[2]))
                continue
            codes = [product(row)] + split_codes(row['also_sold_as'])
            made.append({'row': row, 'kind': kind, 'what': what, 'labels': labels, 'placement': placement,
                         'codes': codes, 'key': geometry(row, labels)})

    # The same sheet twice (one maker, or a product code they share, and the same geometry): one.
    merged = []
    for entry in made:
        for first in merged:
            same_maker = first['row']['brand'] == entry['row']['brand']
            shared_code = set(first['codes'][0:1] + first['also']) & set(entry['codes'])
            if first['key'] == entry['key'] and (same_maker or shared_code):
                first['rows'].append(entry['row'])
                for i, code in enumerate(entry['codes']):
                    # Another maker's own code is named with that maker, so its pack is recognised.
                    label = code if same_maker or i else '%s %s' % (entry['row']['brand'], code)
                    if code in first['also'] and label != code:
                        first['also'][first['also'].index(code)] = label
                    elif code not in first['codes'][0:1] and label not in first['also'] and code not in first['also']:
                        first['also'].append(label)
                break
        else:
            entry['rows'] = [entry['row']]
            entry['also'] = entry['codes'][1:]
            merged.append(entry)

    papers = []
    for entry in merged:
        row = entry['row']
        # A long list of codes goes without blanks after its commas rather than losing a code.
        for separator in (', ', ','):
            name = '%s %s - %s' % (row['brand'], code_list(entry['codes'][0], entry['also'], separator), entry['what'])
            name = name.replace('/', '-')
            if len(name) <= MAX_NAME:
                break
        if len(name) > MAX_NAME or re.search(r'[\\:*?"<>|;]', name):
            faults.append('%s: "%s" cannot be a paper name (at most %d characters, none of \\ / : * ? " < > | ;)'
                          % (row['id'], name, MAX_NAME))
            continue
        sheet_type = SHEETS[row['paper']][0]
        papers.append(Paper(name, entry['kind'], (sheet_type, row['paper_w_mm'], row['paper_h_mm']), entry['labels'],
                            [r['id'] for r in entry['rows']], entry['placement']))
        papers[-1].sort_key = (row['brand'].lower(), natural(entry['codes'][0]), name.lower())
    names = {}
    for p in papers:
        if p.name.lower() in names:
            faults.append('%s and %s: both would be named "%s"' % (names[p.name.lower()], p.sources[0], p.name))
        names[p.name.lower()] = p.sources[0]
    papers.sort(key=lambda p: p.sort_key)
    return papers, left_out, faults


def paper_xml(paper):
    sheet_type, width, height = paper.sheet
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<!-- Made from the label stock (%s). Lengths in hundredths of a millimetre. -->' % ', '.join(paper.sources),
             '<PAPER name="%s" type="%s" orientation="PORTRAIT" width="%d" height="%d">'
             % (xml_text(paper.name), sheet_type, hundredths(width), hundredths(height))]
    for label in paper.labels:
        lines.append('  <LABEL type="%s">' % label.kind)
        outline = 'top="%d" left="%d" width="%d" height="%d" shape="%s"' % (
            hundredths(label.top), hundredths(label.left), hundredths(label.width), hundredths(label.height), label.shape)
        parts = []
        if label.hole > 0:
            # Centred: the same offset on every side, so the hole stays round and concentric.
            offset = hundredths((label.width - label.hole) / 2)
            parts.append('<MATRIX top="%d" left="%d" width="%d" height="%d" shape="ELLIPSE"/>'
                         % (offset, offset, hundredths(label.hole), hundredths(label.hole)))
        for offset, remove in label.cuts:
            parts.append('<CUT axis="VERTICAL" offset="%d" remove="%s"/>' % (hundredths(offset), remove))
        for offset in label.folds:
            parts.append('<FOLD axis="VERTICAL" offset="%d"/>' % hundredths(offset))
        if parts:
            lines.append('    <MATRIX %s>' % outline)
            lines.extend('      ' + p for p in parts)
            lines.append('    </MATRIX>')
        else:
            lines.append('    <MATRIX %s/>' % outline)
        lines.append('  </LABEL>')
    lines.append('</PAPER>')
    return '\n'.join(lines) + '\n'


def xml_text(text):
    return text.replace('&', '&amp;').replace('"', '&quot;').replace('<', '&lt;').replace('>', '&gt;')
