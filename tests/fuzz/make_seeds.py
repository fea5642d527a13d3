#!/usr/bin/env python3
"""Writes the seed inputs of the option_rules, command_line, world, settings_text, keymap, autostart,
x_properties and xft_dpi harnesses into
tests/fuzz/<harness>/ (their layouts are described at the top of each fuzz_<harness>.cpp):
    python3 tests/fuzz/make_seeds.py
A seed is a plain case of each rule; the fuzzer finds the rest from them."""
import base64
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(harness, name, data):
    folder = os.path.join(here, harness)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


# The Option dialog: control block (buttons, screen, saved values), then seven NUL-ended fields.
def option(flags, width, height, saved, fields):
    control = bytes([flags]) + struct.pack('<HH', width, height)
    control += struct.pack('<9i', *saved) + bytes(4) + struct.pack('<i', 1)  # Walk On Windows 0, Cats 1
    return control + b''.join(f + b'\0' for f in fields)

defaults = (1, 0, 0, 0, 0, 150, 0, 0, 1)
odd = (2, 5, 6, 7, 8, 5000, 9, 7, -3)
write('option_rules', 'accepted', option(0x11, 1024, 768, defaults, [b'10', b'20', b'30', b'40', b'150', b'2', b'1']))
write('option_rules', 'blanks', option(0x01, 1024, 768, defaults, [b' 5 ', b'\t6', b'7\r\n', b'\x0b8\x0c', b' 10', b'4 ', b'1']))
write('option_rules', 'bad-margin', option(0, 1024, 768, defaults, [b'0', b'-1', b'0', b'0', b'150', b'0', b'1']))
write('option_rules', 'too-large', option(0, 1024, 768, defaults, [b'0', b'0', b'500', b'483', b'150', b'0', b'1']))
write('option_rules', 'bad-speed', option(0x04, 800, 600, defaults, [b'0', b'0', b'0', b'0', b'1001', b'0', b'1']))
write('option_rules', 'bad-scale', option(0x08, 640, 480, defaults, [b'0', b'0', b'0', b'0', b'10', b'5', b'1']))
write('option_rules', 'odd-saved', option(0x08, 1920, 1080, odd, [b'0000', b'9999', b'0', b'0', b'1000', b'0004', b'1']))
write('option_rules', 'long-field', option(0, 1024, 768, defaults, [b' ' * 78 + b'7x', b'0', b'0', b'0', b'150', b'1', b'1']))
write('option_rules', 'bad-cats', option(0x01, 1024, 768, defaults, [b'0', b'0', b'0', b'0', b'150', b'0', b'17']))
write('option_rules', 'small-screen', option(0x10, 41, 42, defaults, [b'0', b'0', b'0', b'0', b'10', b'0', b'1']))

# The command line: NUL-ended arguments after the program's name; 0xFF alone is a null one.
def args(*items):
    return b''.join(a + b'\0' for a in items)

write('command_line', 'none', b'')
write('command_line', 'seed', args(b'--seed', b'7'))
write('command_line', 'seed-largest', args(b'--seed', b'4294967295'))
write('command_line', 'seed-too-large', args(b'--seed', b'4294967296'))
write('command_line', 'seed-last', args(b'--seed', b'1', b'x', b'--seed', b'0002'))
write('command_line', 'seed-missing', args(b'--seed'))
write('command_line', 'seed-null', args(b'--seed', b'\xff'))
write('command_line', 'seed-bad', args(b'--seed', b'3', b'--seed', b'-1'))
write('command_line', 'help', args(b'-h', b'--help', b'--seed', b'x'))
write('command_line', 'version', args(b'--seed', b'9', b'--version'))
write('command_line', 'ignored', args(b'--seed=5', b'--SEED', b'5', b'/path/file'))
write('command_line', 'long-seed', args(b'--seed', b'9' * 300))

# The world: count, four monitors, margins, scale setting, DPI, second scale, the two worlds'
# monitors, a screen point, a logical place and a box, all 32-bit.
def world(count, monitors, margins, scale_setting, dpi, second_scale, a, b, point, place, box):
    monitors = list(monitors) + [(0, 0, 0, 0)] * (4 - len(monitors))
    values = [count]
    for m in monitors:
        values += list(m)
    values += list(margins) + [scale_setting, dpi, second_scale, a, b] + list(point) + list(place) + list(box)
    return struct.pack('<%di' % len(values), *values)

l_shape = [(0, 0, 1024, 768), (1024, 0, 800, 600)]
write('world', 'one-monitor', world(1, [(0, 0, 1024, 768)], (0, 0, 0, 0), 0, 96, 1, 0, 0, (500, 300), (500, 300), (42, 42)))
write('world', 'l-shape', world(2, l_shape, (10, 20, 30, 40), 0, 192, 1, 0, 1, (1500, 700), (900, 10), (84, 84)))
write('world', 'left-of-primary', world(2, [(0, 0, 1920, 1080), (-1280, -200, 1280, 1024)], (7, 0, 0, 9), 3, 96, 2, 1, 0, (-5, 10), (-50, 2000), (126, 126)))
write('world', 'small-monitor', world(1, [(0, 0, 40, 30)], (1, 1, 1, 1), 2, 96, 4, 0, 0, (10, 10), (0, 0), (42, 42)))
write('world', 'no-room', world(1, [(0, 0, 1024, 768)], (0, 500, 0, 483), 0, 96, 2, 0, 0, (1023, 767), (-1, -1), (0, 0)))
write('world', 'int32-ends', world(2, [(2147483647 - 10, 0, 100, 100), (-2147483648, -2147483648, 2147483647, 2147483647)],
                                   (2147483647, 2147483647, 2147483647, 2147483647), -1, 480, 4, 0, 1,
                                   (-2147483648, 2147483647), (2147483647, -2147483648), (2147483647, 42)))
write('world', 'no-monitors', world(0, [], (0, 0, 0, 0), 1, 96, 1, 0, 0, (0, 0), (0, 0), (42, 42)))


# The settings file: the eleven numbers and Pet to merge in, a text field's size, then a file
# as users and programs write them.
def pet_value(text):
    data = text.encode('utf-8')
    return struct.pack('<H', len(data)) + data

values = struct.pack('<11i', 2, 10, 20, 30, 40, 300, 2, 1, 0, 1, 3) + pet_value('Котик, tabby') + bytes([8])
settings_files = {
    'plain': b'[Setup]\r\nMode=1\r\nTop Margin=0\r\nTimer=150\r\n',
    'other-sections': b'[Other]\nMode=2\n[Setup]\n  Timer = 40 ms\n;Mode=0\n[Setup]\nMode=0\n[Tail]\nkept=1\n',
    'no-section': b'Mode=2\n',
    'long-comment': b'[Setup]\n; ' + b'x' * 250 + b' Top Margin=2000000000\n',
    'utf8-bom': b'\xef\xbb\xbf[Setup]\nScale=3\n',
    'utf16': '\ufeff[Setup]\r\nWork Area=1\r\n'.encode('utf-16-le'),
    'numbers': b'[Setup]\nMode=+2\nTimer=0x1F\nScale=99999999999\nTop Margin="40"\n',
    'pet-quoted': b'[Setup]\nCats=2\nPet = " tabby , moon "  \nPet=ginger\n',
    'pet-utf8-bom': '\ufeff[Setup]\nPet=Котик, Γάτα\n'.encode('utf-8'),
    'pet-utf16': '\ufeff[Setup]\r\nPet=Котик, \U0001f63a\r\n'.encode('utf-16-le'),
    'pet-utf16-big-endian': '\ufeff[Setup]\nPet="tabby"\n'.encode('utf-16-be'),
}
for name, text in settings_files.items():
    write('settings_text', name, values + text)


# The Wayland keymap: its sections in xkbcommon's order, in others, and cut off at the end.
keycodes = (b'xkb_keycodes "(unnamed)" {\n\tminimum = 8;\n\t<AD01> = 24;\n\t<AD03> = 26;\n'
            b'\t<AC01> = 38;\n\t<AB03> = 54;\n\t<AD09> = 32;\n\talias <LatA> = <AC01>;\n};\n')
types = b'xkb_types "(unnamed)" {\n\ttype "ALPHABETIC" { modifiers= Shift+Lock; };\n};\n'
symbols = (b'xkb_symbols "(unnamed)" {\n\tkey <AD01> {\t[ q, Q ] };\n\tkey <AD03> {\t[ e, E ] };\n'
           b'\tkey <LatA> {\t[ a, A ] };\n\tkey <AB03> { type= "ALPHABETIC", symbols[Group1]= [ c, C ] };\n'
           b'\tkey <AD09> { symbols[Group2]= [ o ], symbols[Group1]= [ ocircumflex ] };\n};\n')
write('keymap', 'xkbcommon-order', b'xkb_keymap {\n' + keycodes + types + symbols + b'};\n')
write('keymap', 'symbols-first', b'xkb_keymap {\n' + symbols + types + keycodes + b'};\n')
write('keymap', 'keycodes-last-unended', symbols + keycodes[:-10] + b'\t<AC01> = 38')
write('keymap', 'geometry-between', keycodes + b'xkb_geometry "pc" { row { keys { <AC01> }; }; };\n' + symbols)
write('keymap', 'french-number-row',
      b'xkb_symbols "fr" { key <AE02> { [ eacute, 2 ] }; key <AE09> { [ ccedilla, 9 ] }; };\n'
      b'xkb_keycodes "fr" { <AE02> = 11; <AE09> = 18; <ABCDEFGHIJKLMNOP> = 30; };\n')

# The autostart entry: a program path, a NUL, then the entry; groups and keys in other orders.
entry_program = b'/usr/bin/moony-paws'
write('autostart', 'ours', entry_program + b'\0[Desktop Entry]\nType=Application\nExec=/usr/bin/moony-paws\n')
write('autostart', 'hidden-first', entry_program + b'\0[Desktop Entry]\r\nHidden=true\r\nExec=/usr/bin/moony-paws\r\n')
write('autostart', 'action-group-first',
      entry_program + b'\0[Desktop Action x]\nExec=/usr/bin/moony-paws\n[Desktop Entry]\nName=Moony Paws\n')
write('autostart', 'long-comment',
      entry_program + b'\0[Desktop Entry]\nComment=' + b'x' * 3000 + b'Exec=/usr/bin/moony-paws\n')
write('autostart', 'quoted-path', b'/home/ann/my cats/$x\0[Desktop Entry]\nExec="/home/ann/my cats/\\\\$x"\n')
write('autostart', 'no-path', b'[Desktop Entry]\nExec=/usr/bin/moony-paws')


# The X properties: a monitor's number, then 64-bit items as Xlib hands them over.
def items(monitor, values):
    return bytes([monitor]) + struct.pack('<%dq' % len(values), *values)

write('x_properties', 'work-area-one-desktop', items(0, [0, 0, 1824, 740]))
write('x_properties', 'work-areas-second-desktop', items(1, [1, 0, 0, 1824, 768, 0, 30, 1824, 738]))
write('x_properties', 'frame-extents', items(0, [1, 1, 24, 4]))
write('x_properties', 'negative-widened', items(2, [-1, -256, 0xFFFFFF00, -2147483648]))
write('x_properties', 'stack-overlapping', items(0, [0x400001, 300, 400, 500, 200, 0x600001, 350, 450, 500, 200]))
write('x_properties', 'stack-with-none', items(3, [0, 0x200003, 0, 0x200007, 2**62, -2**63]))

# Xft.dpi's values as desktops write them, and some no desktop writes.
for name, text in {'96': b'96', '192': b'192', 'fraction': b'144.5', 'spaces': b' \t120',
                   'exponent': b'9.6e1', 'huge': b'1e400', 'negative': b'-96', 'word': b'nan',
                   'trailing': b'120dpi'}.items():
    write('xft_dpi', name, text)

# Found by the fuzzer: a window's edge cut so that what is left lies past the last 32-bit column.
write('x_properties', 'edge-past-int32', base64.b64decode(
    'Av///////wD/////4eHh4eHh4eFvb29vb29vb29vb29vb29vb29vb29vb29vb29vb29vb2/h4eHh4eH///8A////AAAAAAAAAID/////'))
