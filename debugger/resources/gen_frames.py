#!/usr/bin/env python3
"""Turns the main frame's resources of a windowed program (frames.txt; Vexo unless a third
argument names another) into C++ tables: one menu, accelerator table and tool bar per
frame id. Any fault of the text stops the build with its place."""
import re
import sys

import gen_strings

KEYS = {f'F{n}': 0x70 + n - 1 for n in range(1, 13)}
KEYS.update({'Back': 0x08, 'Ins': 0x2D, 'Del': 0x2E})
ITEM = re.compile(r'^(\d+|-)(?:\s+"((?:[^"\\]|\\.)*)")?((?:\s+[+-][\d,]+)*)\s*$')


class Fault(Exception):
    pass


def unescape(text):
    try:
        return gen_strings.unescape('', 0, text)
    except SystemExit:
        raise Fault(f'unknown escape in "{text}"')


def ids_of(words):
    try:
        return [int(w) for w in words]
    except ValueError:
        raise Fault('frame ids must be numbers')


def keeps(filters, frame):
    """Whether a line with these "+ids"/"-ids" filters belongs to the frame."""
    for f in filters.split():
        listed = frame in ids_of(f[1:].split(','))
        if (f[0] == '+') != listed:
            return False
    return True


def parse_key(word):
    parts = word.split('+')
    mods, key = parts[:-1], parts[-1]
    flags = 0x01  # a virtual key
    for m in mods:
        flags |= {'Ctrl': 0x08, 'Shift': 0x04, 'Alt': 0x10}.get(m, 0) or (_ for _ in ()).throw(Fault(f'unknown modifier {m}'))
    if key in KEYS:
        return flags, KEYS[key]
    if len(key) == 1 and key.isalnum():
        return flags, ord(key.upper())
    raise Fault(f'unknown key {key}')


def current(popups, depth):
    """The item list that the innermost open pop-up of a frame's menu fills."""
    items = popups[-1][1]
    for _ in range(depth - 1):
        items = items[-1][2]
    return items


def write_items(out, name, items):
    """The item array of a pop-up, after the arrays of the pop-ups it holds."""
    rows = []
    for k, item in enumerate(items):
        if len(item) == 3:
            write_items(out, f'{name}_{k}', item[2])
            rows.append(f'{{0, {gen_strings.literal(item[1])}, {name}_{k}, {len(item[2])}}}')
        else:
            rows.append(f'{{{item[0]}, {gen_strings.literal(item[1])}, nullptr, 0}}')
    out.append(f'const MenuItemDef {name}[] = {{{", ".join(rows)}}};')


def parse(path):
    menus, accels, toolbars = {}, {}, {}
    block, frames, popup, nested = None, [], None, []
    with open(path, encoding='utf-8') as f:
        lines = list(enumerate(f, 1))
    for number, raw in lines:
        line = raw.strip()
        try:
            if not line or line.startswith('#'):
                continue
            words = line.split()
            # A menu block ends where the next block starts (its pop-ups have "end").
            if block == 'menu' and popup is None and words[0] in ('menu', 'accelerators', 'toolbar'):
                block = None
            if block is None:
                if words[0] not in ('menu', 'accelerators', 'toolbar'):
                    raise Fault(f'not a block: {line}')
                block, frames = words[0], ids_of(words[1:])
                table = {'menu': menus, 'accelerators': accels, 'toolbar': toolbars}[block]
                for frame in frames:
                    if frame in table:
                        raise Fault(f'{block} {frame} is defined twice')
                    table[frame] = []
                continue
            if line == 'end':
                if block == 'menu' and popup is None:
                    raise Fault('"end" outside a pop-up')
                if popup is not None:
                    nested.pop()
                    popup = popup if nested else None
                else:
                    block = None
                continue
            if block == 'menu':
                if words[0] == 'popup':
                    m = re.match(r'^popup\s+"((?:[^"\\]|\\.)*)"\s*$', line)
                    if not m:
                        raise Fault(f'bad pop-up: {line}')
                    popup = unescape(m.group(1))
                    # A pop-up inside a pop-up is an item of its parent holding its own items.
                    for frame in frames:
                        owner = menus[frame] if not nested else current(menus[frame], len(nested))
                        owner.append((0, popup, []) if nested else (popup, []))
                    nested.append(popup)
                    continue
                m = ITEM.match(line)
                if not m or popup is None or (m.group(1) != '-' and m.group(2) is None):
                    raise Fault(f'bad menu item: {line}')
                ident = 0 if m.group(1) == '-' else int(m.group(1))
                text = unescape(m.group(2)) if m.group(2) is not None else ''
                for frame in frames:
                    if keeps(m.group(3), frame):
                        current(menus[frame], len(nested)).append((ident, text))
            elif block == 'accelerators':
                if len(words) < 2:
                    raise Fault(f'bad accelerator: {line}')
                flags, key = parse_key(words[0])
                filters = ' '.join(words[2:])
                for frame in frames:
                    if keeps(filters, frame):
                        accels[frame].append((flags, key, int(words[1])))
            else:
                for frame in frames:
                    toolbars[frame].extend(ids_of(words))
        except Fault as fault:
            sys.exit(f'{path}:{number}: error: {fault}')
    if block not in (None, 'menu') or popup is not None:
        sys.exit(f'{path}: error: the last block has no "end"')
    return menus, accels, toolbars


def write(path, menus, accels, toolbars, program='Vexo'):
    out = ['// Generated by debugger/resources/gen_frames.py from frames.txt: do not edit.',
           f'#include "resources/{program}Frames.h"', '', 'namespace {', '']
    for frame, popups in sorted(menus.items()):
        for i, (_, items) in enumerate(popups):
            write_items(out, f'kMenu{frame}_{i}', items)
        rows = ', '.join(f'{{0, {gen_strings.literal(name)}, kMenu{frame}_{i}, {len(items)}}}'
                         for i, (name, items) in enumerate(popups))
        out.append(f'const MenuItemDef kMenu{frame}[] = {{{rows}}};')
    out.append('const MenuDef kMenus[] = {' + ', '.join(
        f'{{{frame}, kMenu{frame}, {len(popups)}}}' for frame, popups in sorted(menus.items())) + '};')
    for frame, rows in sorted(accels.items()):
        out.append(f'const AccelDef kAccel{frame}[] = {{' +
                   ', '.join(f'{{0x{flags:02X}, 0x{key:02X}, {cmd}}}' for flags, key, cmd in rows) + '};')
    out.append('const AcceleratorDef kAccels[] = {' + ', '.join(
        f'{{{frame}, kAccel{frame}, {len(rows)}}}' for frame, rows in sorted(accels.items())) + '};')
    for frame, buttons in sorted(toolbars.items()):
        out.append(f'const UINT kToolBar{frame}[] = {{{", ".join(map(str, buttons))}}};')
    out.append('const ToolBarDef kToolBars[] = {' + ', '.join(
        f'{{{frame}, kToolBar{frame}, {len(b)}}}' for frame, b in sorted(toolbars.items())) + '};')
    out += ['', 'template <typename T, std::size_t N>', 'const T* findById(const T (&table)[N], UINT id) {',
            '  for (const T& entry : table)', '    if (entry.id == id) return &entry;', '  return nullptr;', '}', '',
            '}  // namespace', '',
            f'const MenuDef* Find{program}Menu(UINT id) {{ return findById(kMenus, id); }}',
            f'const AcceleratorDef* Find{program}Accelerators(UINT id) {{ return findById(kAccels, id); }}',
            f'const ToolBarDef* Find{program}ToolBar(UINT id) {{ return findById(kToolBars, id); }}', '']
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit('usage: gen_frames.py frames.txt output.cpp [program]')
    write(sys.argv[2], *parse(sys.argv[1]), *sys.argv[3:])


if __name__ == '__main__':
    main()
