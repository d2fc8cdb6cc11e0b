#!/usr/bin/env python3
"""Fails when a preprocessed resource script defines one string, dialog, menu or bitmap id twice.

windres keeps one of two definitions without a word, so a feature's text or template would be
silently replaced by another feature's."""
import re
import sys

TYPES = ('DIALOGEX', 'DIALOG', 'MENU', 'MENUEX', 'BITMAP', 'ICON', 'ACCELERATORS', 'TOOLBAR')


def number(token):
    token = token.strip().strip('()').strip()
    try:
        return int(token, 0)
    except ValueError:
        return token


def main(path, label):
    text = open(path, encoding='utf-8', errors='replace').read()
    source = '?'
    seen = {}
    duplicates = []
    in_strings = False
    depth = 0
    for line in text.splitlines():
        marker = re.match(r'#\s*\d+\s+"([^"]+)"', line)
        if marker:
            source = marker.group(1)
            continue
        stripped = line.strip()
        if not stripped:
            continue
        if re.match(r'^STRINGTABLE\b', stripped):
            in_strings, depth = True, 0
            continue
        if in_strings:
            if stripped in ('BEGIN', '{'):
                depth += 1
                continue
            if stripped in ('END', '}'):
                depth -= 1
                if depth <= 0:
                    in_strings = False
                continue
            entry = re.match(r'^(\(?[-\w]+\)?)\s*,?\s*"', stripped)
            if entry and depth > 0:
                key = ('string', number(entry.group(1)))
                if key in seen:
                    duplicates.append((key, seen[key], source))
                else:
                    seen[key] = source
            continue
        resource = re.match(r'^(\(?[-\w]+\)?)\s+(' + '|'.join(TYPES) + r')\b', stripped)
        if resource:
            kind = resource.group(2).replace('EX', '')
            key = (kind.lower(), number(resource.group(1)))
            if key in seen:
                duplicates.append((key, seen[key], source))
            else:
                seen[key] = source
    for (kind, ident), first, second in duplicates:
        print(f'{label}: {kind} {ident} is defined twice: in {first} and in {second}', file=sys.stderr)
    return 1 if duplicates else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else sys.argv[1]))
