#!/usr/bin/env python3
"""Checks the plain content sources and writes the index files and the error catalogue.

  build_content.py SOURCE_DIR PROGRAM_DIR SCRAMBLE_LIST STOCK_DIR MADE_DIR

The papers of the measured label stock (STOCK_DIR/discs.tsv and inserts.tsv) are made into
MADE_DIR/papers/*.xml, with MADE_DIR/paper-sources.tsv (which stock rows each paper stands for)
and MADE_DIR/left-out.tsv (the rows no label kind takes, and why). Every paper (papers/*.xml and
the made ones) and design (designs/*.xml) is checked against the element and
attribute rules the program's readers apply, so that a source that the program would silently
misread (a misspelt word reads as 0) fails here. The per-kind lists (*.list) become the index
files ("name;\\r\\n" in the ANSI code page). SCRAMBLE_LIST receives one "plain<TAB>stored" pair per
template for the scrambler. The error catalogues (errors/ErrorMessage.xml in English,
errors/ErrorMessage.DEU.xml in German) are checked and must hold the same codes. Any fault is
printed as "file: reason" and ends with exit code 1.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

import stock_papers

PAPER_KINDS = ['BOOKLET', 'DISK', 'MINI_DISK', 'INLAY', 'WALLET_DISK', 'SPINE', 'COVER_OR_INSIDE',
               'LIGHTSCRIBE_DISK', 'OTHER']
ALL_KINDS = PAPER_KINDS + ['COVER', 'INSIDE']
# The error catalogue of each language library (errors/ source, English first); each is shipped
# as Lexivane/<language>/ErrorMessage.xml.
CATALOGUES = [('ENU', 'ErrorMessage.xml'), ('DEU', 'ErrorMessage.DEU.xml')]
INT = re.compile(r'^-?[0-9]+$')
COLOUR = re.compile(r'^0x[0-9A-Fa-f]{6}$')

errors = []


def fail(path, reason):
    errors.append('%s: %s' % (path, reason))


class Checker:
    def __init__(self, path):
        self.path = path

    def attrs(self, node, rules):
        """rules: attribute -> 'int', 'uint', 'bool', 'colour', 'text', or a tuple of words."""
        where = '<%s>' % node.tag
        for name in node.attrib:
            if name not in rules:
                fail(self.path, '%s has an unknown attribute "%s"' % (where, name))
        for name, rule in rules.items():
            if name not in node.attrib:
                fail(self.path, '%s lacks the attribute "%s"' % (where, name))
                continue
            value = node.attrib[name]
            if rule == 'int' and not INT.match(value):
                fail(self.path, '%s %s="%s" is not a whole number' % (where, name, value))
            elif rule == 'uint' and (not INT.match(value) or int(value) <= 0):
                fail(self.path, '%s %s="%s" is not a positive number' % (where, name, value))
            elif rule == 'bool' and value.lower() not in ('true', 'false'):
                fail(self.path, '%s %s="%s" is not true or false' % (where, name, value))
            elif rule == 'colour' and not COLOUR.match(value):
                fail(self.path, '%s %s="%s" is not a colour 0xRRGGBB' % (where, name, value))
            elif isinstance(rule, tuple) and value not in rule:
                fail(self.path, '%s %s="%s" is none of %s' % (where, name, value, ', '.join(w or '""' for w in rule)))

    def children(self, node, limits):
        """limits: child tag -> most allowed; other tags are faults."""
        counts = {}
        for child in node:
            if child.tag not in limits:
                fail(self.path, '<%s> may not hold <%s>' % (node.tag, child.tag))
                continue
            counts[child.tag] = counts.get(child.tag, 0) + 1
            if counts[child.tag] == limits[child.tag] + 1:
                fail(self.path, '<%s> holds more than %d <%s>' % (node.tag, limits[child.tag], child.tag))
        return counts


def load(path, root_tag):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        fail(path, 'not well-formed XML: %s' % e)
        return None
    if root.tag != root_tag:
        fail(path, 'the root element is <%s>, not <%s>' % (root.tag, root_tag))
        return None
    stem = os.path.splitext(os.path.basename(path))[0]
    if root.attrib.get('name') != stem:
        fail(path, 'name="%s" differs from the file name "%s"' % (root.attrib.get('name'), stem))
    try:
        stem.encode('cp1252')
    except UnicodeEncodeError:
        fail(path, 'the name is not in the ANSI code page of the index files')
    return root


def check_paper(path):
    root = load(path, 'PAPER')
    if root is None:
        return
    c = Checker(path)
    c.attrs(root, {'name': 'text', 'type': ('A4', 'LETTER', 'B4', 'A3', 'OTHER'),
                   'orientation': ('PORTRAIT', 'LANDSCAPE'), 'width': 'uint', 'height': 'uint'})
    counts = c.children(root, {'LABEL': 20})
    if not counts.get('LABEL'):
        fail(path, '<PAPER> has no <LABEL>')
    matrix = {'top': 'int', 'left': 'int', 'width': 'uint', 'height': 'uint', 'shape': ('ELLIPSE', 'RECTANGLE')}
    for label in root.findall('LABEL'):
        c.attrs(label, {'type': tuple(ALL_KINDS)})
        if len(label) != 1 or label[0].tag != 'MATRIX':
            fail(path, '<LABEL> must hold exactly one outline <MATRIX>')
            continue
        outline = label[0]
        c.attrs(outline, matrix)
        # The reader stops silently at a part out of order or beyond its limit.
        c.children(outline, {'MATRIX': 1, 'CUT': 2, 'FOLD': 2})
        order = [child.tag for child in outline]
        rank = {'MATRIX': 0, 'CUT': 1, 'FOLD': 2}
        if order != sorted(order, key=lambda t: rank.get(t, 9)):
            fail(path, 'the parts of an outline must come as hole, cuts, folds')
        for part in outline:
            if part.tag == 'MATRIX':
                c.attrs(part, matrix)
                if len(part):
                    fail(path, 'a hole <MATRIX> may not hold elements')
            elif part.tag == 'CUT':
                c.attrs(part, {'axis': ('VERTICAL',), 'offset': 'int', 'remove': ('LESS_THAN', 'MORE_THAN')})
            elif part.tag == 'FOLD':
                c.attrs(part, {'axis': ('VERTICAL',), 'offset': 'int'})
        try:
            l, t, w, h = (int(outline.attrib[k]) for k in ('left', 'top', 'width', 'height'))
            pw, ph = int(root.attrib['width']), int(root.attrib['height'])
            if l < 0 or t < 0 or l + w > pw or t + h > ph:
                fail(path, 'a label at %d,%d (%d x %d) lies outside the %d x %d sheet' % (l, t, w, h, pw, ph))
        except (KeyError, ValueError):
            pass


BOX = {'left': 'int', 'top': 'int', 'width': 'int', 'height': 'int', 'z_order': 'int',
       'align': ('LEFT', 'CENTER', 'RIGHT', ''), 'valign': ('TOP', 'CENTER', 'BOTTOM', '')}
FONT = {'point_size': 'uint', 'bold': 'bool', 'italic': 'bool', 'underline': 'bool', 'strikeout': 'bool',
        'shadow': 'bool', 'face': 'text'}
TEXT = {'angle': 'int', 'color': 'colour', 'default': 'text', 'curving': ('STRAIGHT', 'CURVED', 'SPIRAL')}
MARGIN = {'left': 'int', 'top': 'int', 'right': 'int', 'bottom': 'int', 'line_spacing': 'int'}
BOUNDARY = {'hole': ('WRAP', 'IGNORE'), 'edge': ('WRAP', 'IGNORE')}
FIELD = {'type': ('NONE', 'NUMBER', 'SONG', 'ARTIST', 'LENGTH'), 'width': 'int', 'right_spacing': 'int',
         'fixed_width': 'bool'}
PARTS = {'BOUNDBOX': BOX, 'FONT': FONT, 'TEXT': TEXT, 'MARGIN': MARGIN, 'BOUNDARY': BOUNDARY, 'FIELD': FIELD}


def check_design(path):
    root = load(path, 'LAYOUT')
    if root is None:
        return
    c = Checker(path)
    c.attrs(root, {'name': 'text'})
    c.children(root, {'CAPTION': 9, 'CONTENT': 1, 'DECORATION': 6})
    for node in root:
        if node.tag == 'CAPTION':
            c.attrs(node, {'type': ('NONE', 'TITLE', 'ARTIST', 'DATE')})
            c.children(node, {'BOUNDBOX': 1, 'FONT': 1, 'TEXT': 1, 'MARGIN': 1, 'BOUNDARY': 1})
        elif node.tag == 'CONTENT':
            c.attrs(node, {'loading': ('BALANCED', 'FRONT_LOADED'), 'break': ('BY_ROW', 'BY_NATURE'),
                           'row_spacing': 'int'})
            c.children(node, {'BOUNDBOX': 4, 'FONT': 4, 'FIELD': 4, 'TEXT': 1, 'MARGIN': 1, 'BOUNDARY': 1})
        elif node.tag == 'DECORATION':
            c.attrs(node, {'shape': ('NONE', 'ELLIPSE', 'RECTANGLE'), 'color': 'colour'})
            c.children(node, {'BOUNDBOX': 1})
        else:
            continue
        for part in node:
            if part.tag in PARTS:
                c.attrs(part, PARTS[part.tag])
                if len(part):
                    fail(path, '<%s> may not hold elements' % part.tag)
                if part.tag == 'TEXT' and len(part.attrib.get('default', '')) > 259:
                    fail(path, 'a TEXT default is longer than 259 characters')


def check_catalogue(path):
    """Checks one language's error catalogue; returns the codes it holds (None if unreadable)."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        fail(path, 'not well-formed XML: %s' % e)
        return None
    if root.tag != 'root':
        fail(path, 'the root element must be <root>')
    seen = set()
    for entry in root:
        if not re.match(r'^e[0-9A-F]{8}$', entry.tag):
            fail(path, '<%s> is not "e" and eight upper-case hexadecimal digits' % entry.tag)
        if entry.tag in seen:
            fail(path, '<%s> appears twice' % entry.tag)
        seen.add(entry.tag)
        title, description = entry.find('title'), entry.find('description')
        if title is None or not (title.text or '').strip() or len(title.text) > 255:
            fail(path, '<%s> needs a title of 1 to 255 characters' % entry.tag)
        if description is None or not (description.text or '').strip() or len(description.text) > 1023:
            fail(path, '<%s> needs a description of 1 to 1023 characters' % entry.tag)
    return seen


def read_list(path):
    names = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith('#'):
                names.append(line)
    return names


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    tmp = path + '.new'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def check_looks(src, pictures):
    """designs/looks.tsv names for every listed design a shipped picture that a kind listing the
    design offers, and a fill mode."""
    path = os.path.join(src, 'designs', 'looks.tsv')
    looks = {}
    if not os.path.exists(path):
        fail(path, 'missing: it names the background of every design')
        return
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip('\r\n')
            if not line or line.startswith('#'):
                continue
            fields = line.split('\t')
            if len(fields) != 3 or fields[2] not in ('STRETCH', 'FIT', 'CUT', 'TILE'):
                fail(path, 'line %d: expected design, picture and fill mode (STRETCH, FIT, CUT or TILE)' % number)
                continue
            if fields[1] not in pictures:
                fail(path, 'line %d: "%s" is no picture of backgrounds/pictures.tsv' % (number, fields[1]))
            looks[fields[0]] = fields[1]
    offered = {}
    for kind in ALL_KINDS:
        designs = os.path.join(src, 'designs', kind + '.list')
        backgrounds = os.path.join(src, 'backgrounds', kind + '.list')
        if os.path.exists(designs) and os.path.exists(backgrounds):
            for name in read_list(designs):
                offered.setdefault(name, set()).update(read_list(backgrounds))
    for name, pictures_of_kinds in sorted(offered.items()):
        if name not in looks:
            fail(path, 'names no background for the design "%s"' % name)
        elif looks[name] not in pictures_of_kinds:
            fail(path, '"%s" is offered with none of the kinds that list the design "%s"' % (looks[name], name))
    for name in sorted(set(looks) - set(offered)):
        fail(path, '"%s" is no listed design' % name)


def make_stock_papers(stock, made):
    """Writes the papers of the label stock; returns {kind word: [names in index order]} and the
    paths of the paper sources written."""
    papers, left_out, faults = stock_papers.papers_from_stock(stock)
    for fault in faults:
        errors.append(fault)
    folder = os.path.join(made, 'papers')
    os.makedirs(folder, exist_ok=True)
    by_kind, paths = {}, []
    for paper in papers:
        path = os.path.join(folder, paper.name + '.xml')
        write_if_changed(path, stock_papers.paper_xml(paper).encode('utf-8'))
        paths.append(path)
        by_kind.setdefault(paper.kind, []).append(paper.name)
    for name in os.listdir(folder):
        if os.path.join(folder, name) not in paths:
            os.remove(os.path.join(folder, name))
    rows = ['paper\tkind\tplacement\tsources'] + ['%s\t%s\t%s\t%s' % (p.name, p.kind, p.placement, ','.join(p.sources))
                                                for p in papers]
    write_if_changed(os.path.join(made, 'paper-sources.tsv'), ('\n'.join(rows) + '\n').encode('utf-8'))
    rows = ['id\tbrand\tpart\treason'] + ['\t'.join(r) for r in left_out]
    write_if_changed(os.path.join(made, 'left-out.tsv'), ('\n'.join(rows) + '\n').encode('utf-8'))
    return by_kind, paths


def main():
    src, out, scramble_list, stock, made = sys.argv[1:6]
    pairs = []
    made_papers, made_paths = make_stock_papers(stock, made)
    pictures = set()
    with open(os.path.join(src, 'backgrounds', 'pictures.tsv'), encoding='utf-8') as f:
        for line in f:
            if line.strip() and not line.startswith('#'):
                pictures.add(line.split('\t')[0])

    for folder, ext, check, index_ext, kinds in (('papers', '.qyt', check_paper, '.qyi', PAPER_KINDS),
                                                 ('designs', '.qyl', check_design, '.qyx', ALL_KINDS),
                                                 ('backgrounds', None, None, '.qyb', ALL_KINDS)):
        sdir, odir = os.path.join(src, folder), os.path.join(out, folder)
        os.makedirs(odir, exist_ok=True)
        sources = set()
        if check:
            files = [os.path.join(sdir, name) for name in sorted(os.listdir(sdir)) if name.endswith('.xml')]
            if folder == 'papers':
                files += made_paths
            for path in files:
                stem = os.path.basename(path)[:-4]
                if stem in sources:
                    fail(path, 'a second paper named "%s"' % stem)
                sources.add(stem)
                check(path)
                pairs.append((path, os.path.join(odir, stem + ext)))
            # Drop stored templates whose source is gone, so no stale file is shipped.
            for name in os.listdir(odir):
                for stale in (ext, '.jpg') if folder == 'designs' else (ext,):
                    if name.endswith(stale) and name[:-len(stale)] not in sources:
                        os.remove(os.path.join(odir, name))
        for kind in kinds:
            lpath = os.path.join(sdir, kind + '.list')
            if not os.path.exists(lpath):
                fail(lpath, 'missing: every label kind needs this list')
                continue
            names = read_list(lpath)
            if folder == 'papers':
                names += made_papers.get(kind, [])
            if not names:
                fail(lpath, 'lists nothing')
            for n in names:
                known = n in pictures if folder == 'backgrounds' else n in sources
                if not known:
                    fail(lpath, '"%s" names no %s source' % (n, folder[:-1]))
                if len(n) <= 2 or ';' in n:
                    fail(lpath, '"%s" cannot stand in an index file' % n)
            try:
                data = ''.join(n + ';\r\n' for n in names).encode('cp1252')
            except UnicodeEncodeError:
                fail(lpath, 'a name is not in the ANSI code page')
                continue
            write_if_changed(os.path.join(odir, kind + index_ext), data)

    check_looks(src, pictures)

    # Each language library names its own catalogue; every language holds the same codes.
    catalogues = [(lang, os.path.join(src, 'errors', name)) for lang, name in CATALOGUES]
    codes = {}
    for lang, path in catalogues:
        if not os.path.exists(path):
            fail(path, 'missing: the %s library needs its error catalogue' % lang)
            continue
        codes[lang] = check_catalogue(path)
    english = codes.get('ENU')
    for lang, path in catalogues[1:]:
        other = codes.get(lang)
        if english is None or other is None:
            continue
        for code in sorted(english - other):
            fail(path, '<%s> is missing: it is in ErrorMessage.xml' % code)
        for code in sorted(other - english):
            fail(path, '<%s> is not in ErrorMessage.xml' % code)
    if not errors:
        for lang, path in catalogues:
            with open(path, 'rb') as f:
                data = f.read()
            odir = os.path.join(out, 'Lexivane', lang)
            os.makedirs(odir, exist_ok=True)
            write_if_changed(os.path.join(odir, 'ErrorMessage.xml'), data)

    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        return 1
    with open(scramble_list, 'w', encoding='utf-8', newline='\n') as f:
        for a, b in pairs:
            f.write('%s\t%s\n' % (a, b))
    return 0


if __name__ == '__main__':
    sys.exit(main())
